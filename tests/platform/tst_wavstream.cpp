// WAV files read as they play: which headers are taken and where their samples lie, what
// the sound device is given, and that any file costs only a small read at a time.
#include "platform/WavStream.h"

#include "SeededRuns.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWaveDecoder>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <cstring>

#include <sys/stat.h>
#include <sys/types.h>

using namespace horlane::platform;
using Encoding = WavLayout::Encoding;

namespace {

// Writes the low `bytes` bytes of v, least significant first, or in reverse when big is set:
// le(0x1234, 2) gives 34 12 and le(0x1234, 2, true) gives 12 34. Bits above 8 * bytes are dropped.
QByteArray le(quint64 v, int bytes, bool big = false) {
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[big ? bytes - 1 - i : i] = char((v >> (8 * i)) & 0xff);
    return out;
}

// One chunk, padded to an even length; `size` overrides the size it declares.
QByteArray chunk(const char *id, const QByteArray &body, bool big = false, qint64 size = -1) {
    // A given size can differ from the body, which lets rows fake truncated chunks or chunks that
    // claim up to 0xFFFFFFFF bytes.
    QByteArray c = QByteArray(id, 4) + le(quint32(size < 0 ? body.size() : size), 4, big) + body;
    // The pad byte follows the body but is not counted in the declared size: chunk("junk",
    // bytes(5)) is 8 + 5 + 1 = 14 bytes.
    if (body.size() % 2)
        c.append('\0');
    return c;
}

// Builds the 16-byte PCM format body with the byte rate derived as rate * blockAlign. blockAlign
// defaults to channels * bits / 8, so 2 channels of 16 bits give 4; passing it explicitly makes
// headers whose frame size disagrees with the other fields.
QByteArray fmtBody(int tag, int channels, int rate, int bits, int blockAlign = -1,
                   bool big = false) {
    if (blockAlign < 0)
        blockAlign = channels * bits / 8;
    return le(tag, 2, big) + le(channels, 2, big) + le(rate, 4, big) +
           le(quint32(rate) * blockAlign, 4, big) + le(blockAlign, 2, big) + le(bits, 2, big);
}

// WAVE_FORMAT_EXTENSIBLE with sub-format `sub`; `tail` the GUID's last 8 bytes.
QByteArray extensibleBody(int sub, int channels, int rate, int bits,
                          QByteArray tail = QByteArray::fromHex("800000aa00389b71")) {
    // The 16-byte base with tag 0xFFFE, then cbSize 22, the valid bits, a channel mask, the
    // sub-format and the GUID tail, 40 bytes in all. Samples then start at 12 + 8 + 40 + 8 = 68.
    return fmtBody(0xFFFE, channels, rate, bits) + le(22, 2) + le(bits, 2) + le(3, 4) + le(sub, 2) +
           le(0, 2) + le(0, 2) + le(0x0010, 2) + tail;
}

// The RIFF size counts "WAVE" plus the chunks, which is the file size minus 8; RIFX writes it
// big-endian too.
QByteArray wav(const QByteArray &chunks, bool big = false) {
    return QByteArray(big ? "RIFX" : "RIFF") + le(4 + chunks.size(), 4, big) + "WAVE" + chunks;
}

// Counting bytes start, start + 1, and so on, wrapping through char, so swapped or shifted bytes
// show in a comparison.
QByteArray bytes(int n, char start = 1) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(start + i);
    return b;
}

// Parses from memory and passes the whole byte count as the file size, so sizes claimed past the
// end can be measured against it.
std::optional<WavLayout> layoutOf(const QByteArray &file, QString *why = nullptr) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    return readWavLayout(buffer, file.size(), why);
}

// Everything a stream gives, read `piece` bytes at a time (0: varying sizes from `seed`, at
// least a frame: the sound device never asks for less).
QByteArray drain(WavStream &s, qint64 piece, quint32 seed = 1) {
    // Seeded, so a failing case repeats the same sequence of read sizes.
    QRandomGenerator random(seed);
    QByteArray out;
    // Caps the number of reads, so a stream that never ends fails with "never ended" instead of
    // hanging the test.
    for (int guard = 0; guard < 10'000'000; ++guard) {
        // bounded(low, high) excludes high, so each random request is at least one output frame
        // and under 5000 bytes.
        const qint64 want = piece ? piece : random.bounded(s.bytesPerFrameOut(), 5000);
        QByteArray b(want, '\0');
        const qint64 got = s.read(b.data(), want);
        // Faults come back as text in place of the samples, so the hex comparison fails with the
        // message in view.
        if (got < 0 || got > want)
            return "read returned " + QByteArray::number(got);
        // A zero read is the end only if the stream also reports atEnd; otherwise the stream
        // stalled before its data ran out.
        if (got == 0)
            return s.atEnd() ? out : "stuck before the end";
        out += b.left(got);
    }
    return "never ended";
}

// Returns null when the layout refuses the file. The stream takes ownership of its own buffer,
// which holds the same bytes.
std::unique_ptr<WavStream> streamOver(const QByteArray &file) {
    auto layout = layoutOf(file);
    if (!layout)
        return nullptr;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(file);
    buffer->open(QIODevice::ReadOnly);
    // The layout was read from a separate buffer, so this one starts at 0 and is moved to the
    // first sample byte before the stream gets it.
    buffer->seek(layout->dataOffset);
    return std::make_unique<WavStream>(std::move(buffer), *layout);
}

// VmRSS from /proc/self/status, in kB, or -1 when the line is absent.
qint64 residentKb() {
    QFile f("/proc/self/status");
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

class TestWavStream : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The file lives in the test's temporary directory, which goes away with the test object.
    QString writeFile(const QString &name, const QByteArray &data) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return path;
    }

private slots:
    // Good rows give every expected field. Bad rows give only the file, with zeros in the unused
    // columns.
    void layout_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<qint64>("dataOffset");
        QTest::addColumn<qint64>("dataBytes");
        auto good = [](const char *name, const QByteArray &file, Encoding e, int channels, int rate,
                       bool big, qint64 offset, qint64 size) {
            QTest::newRow(name) << file << true << int(e) << channels << rate << big << offset
                                << size;
        };
        auto bad = [](const char *name, const QByteArray &file) {
            QTest::newRow(name) << file << false << 0 << 0 << 0 << false << qint64(0) << qint64(0);
        };
        // This chunk is 8 + 16 = 24 bytes, so after the 12-byte RIFF header and the data chunk's
        // 8-byte header, samples start at 44.
        const QByteArray fmt16 = chunk("fmt ", fmtBody(1, 2, 44100, 16));
        const QByteArray data = chunk("data", bytes(400));

        good("16-bit stereo", wav(fmt16 + data), Encoding::Int16, 2, 44100, false, 44, 400);
        good("8-bit mono", wav(chunk("fmt ", fmtBody(1, 1, 8000, 8)) + data), Encoding::UInt8, 1,
             8000, false, 44, 400);
        // A 24-bit stereo frame is 6 bytes; 400 bytes hold 66 whole frames, 396 bytes, so
        // dataBytes is rounded down to whole frames.
        good("24-bit", wav(chunk("fmt ", fmtBody(1, 2, 48000, 24)) + data), Encoding::Int24, 2,
             48000, false, 44, 396);
        good("32-bit", wav(chunk("fmt ", fmtBody(1, 1, 96000, 32)) + data), Encoding::Int32, 1,
             96000, false, 44, 400);
        good("float", wav(chunk("fmt ", fmtBody(3, 2, 44100, 32)) + data), Encoding::Float32, 2,
             44100, false, 44, 400);
        good("double", wav(chunk("fmt ", fmtBody(3, 1, 44100, 64)) + data), Encoding::Float64, 1,
             44100, false, 44, 400);
        good("extensible PCM", wav(chunk("fmt ", extensibleBody(1, 2, 44100, 16)) + data),
             Encoding::Int16, 2, 44100, false, 68, 400);
        // Six 32-bit channels make 24-byte frames; 400 / 24 gives 16 frames, 384 bytes, with data
        // at 68 as in any extensible header.
        good("extensible float", wav(chunk("fmt ", extensibleBody(3, 6, 48000, 32)) + data),
             Encoding::Float32, 6, 48000, false, 68, 384);
        good("RIFX",
             wav(chunk("fmt ", fmtBody(1, 2, 22050, 16, -1, true), true) +
                     chunk("data", bytes(400), true),
                 true),
             Encoding::Int16, 2, 22050, true, 44, 400);
        // LIST takes 8 + 31 + 1 pad = 40 bytes and fact takes 8 + 4 = 12, so samples start at 44 +
        // 52 = 96.
        good("tags before the format",
             wav(chunk("LIST", bytes(31)) + chunk("fact", le(100, 4)) + fmt16 + data),
             Encoding::Int16, 2, 44100, false, 44 + 40 + 12, 400);
        good("odd chunk between, padded", wav(fmt16 + chunk("junk", bytes(5)) + data),
             Encoding::Int16, 2, 44100, false, 44 + 14, 400);
        // An 18-byte format body with a zero cbSize moves the samples 2 bytes later, to 46.
        good("format chunk of 18 bytes",
             wav(chunk("fmt ", fmtBody(1, 2, 44100, 16) + le(0, 2)) + data), Encoding::Int16, 2,
             44100, false, 46, 400);
        // Samples start right after the RIFF header and their own chunk header, at 12 + 8 = 20;
        // the format found after them still applies.
        good("data before the format", wav(data + fmt16), Encoding::Int16, 2, 44100, false, 20,
             400);
        // 1,000,000 is claimed, but only the 1001 body bytes and the pad byte follow offset 44;
        // those 1002 bytes round down to 250 frames of 4, 1000 bytes.
        good("data claims more than the file holds",
             wav(fmt16 + chunk("data", bytes(1001), false, 1'000'000)), Encoding::Int16, 2, 44100,
             false, 44, 1000);
        good("data claims 4 GiB", wav(fmt16 + chunk("data", bytes(64), false, 0xFFFFFFFF)),
             Encoding::Int16, 2, 44100, false, 44, 64);
        // A claim smaller than the body is taken as it stands: 20 bytes, 5 frames.
        good("data claims less, a chunk follows",
             wav(fmt16 + chunk("data", bytes(40), false, 20) + chunk("LIST", bytes(20))),
             Encoding::Int16, 2, 44100, false, 44, 20);
        // Same result as with a correct RIFF size, so the parse must not depend on that field.
        good("RIFF size zero", wav(fmt16 + data).replace(4, 4, le(0, 4)), Encoding::Int16, 2, 44100,
             false, 44, 400);

        bad("empty", QByteArray());
        bad("only RIFF", QByteArray("RIFF"));
        bad("not RIFF", QByteArray("OggS") + bytes(100));
        bad("RIFF but not WAVE", QByteArray("RIFF") + le(100, 4) + "AVI " + bytes(100));
        bad("text", QByteArray("these are not sound samples\n"));
        bad("no format", wav(data));
        bad("no data", wav(fmt16));
        // Cut to 14 bytes, the body lacks its bits-per-sample field.
        bad("format chunk too short", wav(chunk("fmt ", fmtBody(1, 2, 44100, 16).left(14)) + data));
        bad("ADPCM", wav(chunk("fmt ", fmtBody(2, 2, 44100, 4, 2048)) + data));
        bad("MP3", wav(chunk("fmt ", fmtBody(0x55, 2, 44100, 0, 1)) + data));
        // blockAlign is given explicitly because 12 / 8 would round down to 1.
        bad("12-bit", wav(chunk("fmt ", fmtBody(1, 1, 44100, 12, 2)) + data));
        bad("16-bit float", wav(chunk("fmt ", fmtBody(3, 1, 44100, 16)) + data));
        // blockAlign is given explicitly because 0 channels would make it 0.
        bad("no channels", wav(chunk("fmt ", fmtBody(1, 0, 44100, 16, 2)) + data));
        bad("33 channels", wav(chunk("fmt ", fmtBody(1, 33, 44100, 16)) + data));
        bad("rate 0", wav(chunk("fmt ", fmtBody(1, 2, 0, 16)) + data));
        // -1 reaches the header as 0xFFFFFFFF through quint32 inside le.
        bad("rate 4 GHz", wav(chunk("fmt ", fmtBody(1, 2, -1, 16)) + data));
        // A frame size of 3 against the 4 that 2 channels of 16 bits need.
        bad("frame size wrong", wav(chunk("fmt ", fmtBody(1, 2, 44100, 16, 3)) + data));
        bad("extensible of another kind",
            wav(chunk("fmt ", extensibleBody(1, 2, 44100, 16, QByteArray(8, '\x11'))) + data));
        bad("extensible cut short",
            wav(chunk("fmt ", extensibleBody(1, 2, 44100, 16).left(30)) + data));
        bad("empty data", wav(fmt16 + chunk("data", QByteArray())));
        // 3 bytes is less than one 4-byte stereo frame.
        bad("less than one frame", wav(fmt16 + chunk("data", bytes(3))));
        bad("data claims 4 GiB, holds nothing", wav(fmt16 + chunk("data", {}, false, 0xFFFFFFFF)));
        // Skipping a LIST that claims 0xFFFFFFFE bytes passes the end of the file before any
        // format is found.
        bad("chunk before the format claims 4 GiB",
            wav(chunk("LIST", bytes(10), false, 0xFFFFFFFE) + fmt16 + data));
        bad("format chunk claims 4 GiB",
            wav(chunk("fmt ", fmtBody(1, 2, 44100, 16), false, 0xFFFFFFF0) + data));
        // The format comes after a data chunk claiming 0x7FFFFFF0 bytes, so reaching it means
        // skipping past the end.
        bad("data before a format past the end",
            wav(chunk("data", bytes(40), false, 0x7FFFFFF0) + fmt16));
        // 2000 empty chunks of 8 bytes each precede the format; the row expects the parse to give
        // up rather than walk them all.
        QByteArray many;
        for (int i = 0; i < 2000; ++i)
            many += chunk("junk", {});
        bad("thousands of chunks before the format", wav(many + fmt16 + data));
        // Cut at 30 bytes, inside the format body.
        bad("header cut in the format", wav(fmt16 + data).left(30));
    }

    // A refused file must come with a reason in why; a taken one must match every column.
    void layout() {
        QFETCH(QByteArray, file);
        QFETCH(bool, ok);
        QString why;
        const std::optional<WavLayout> got = layoutOf(file, &why);
        QCOMPARE(got.has_value(), ok);
        if (!ok) {
            QVERIFY(!why.isEmpty());
            return;
        }
        QFETCH(int, encoding);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(bool, bigEndian);
        QFETCH(qint64, dataOffset);
        QFETCH(qint64, dataBytes);
        QCOMPARE(int(got->encoding), encoding);
        QCOMPARE(got->channels, channels);
        QCOMPARE(got->sampleRate, rate);
        QCOMPARE(got->bigEndian, bigEndian);
        QCOMPARE(got->dataOffset, dataOffset);
        QCOMPARE(got->dataBytes, dataBytes);
    }

    // What the device is given for each kind of sample, read in pieces of every size.
    void samplesOut_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("out");
        QTest::addColumn<QByteArray>("expected");
        // The big-endian row below holds these same samples with each pair of bytes swapped, and
        // must give these bytes out.
        const QByteArray in16 = QByteArray::fromHex("0100ff7f0080feff");
        QTest::newRow("8-bit as it is") << wav(chunk("fmt ", fmtBody(1, 1, 8000, 8)) +
                                               chunk("data", QByteArray::fromHex("0080ff7f")))
                                        << int(SampleOut::UInt8) << QByteArray::fromHex("0080ff7f");
        QTest::newRow("16-bit as it is")
            << wav(chunk("fmt ", fmtBody(1, 2, 44100, 16)) + chunk("data", in16))
            << int(SampleOut::Int16) << in16;
        QTest::newRow("16-bit big-endian")
            << wav(chunk("fmt ", fmtBody(1, 2, 44100, 16, -1, true), true) +
                       chunk("data", QByteArray::fromHex("00017fff8000fffe"), true),
                   true)
            << int(SampleOut::Int16) << in16;
        // Each 3-byte sample gets a zero low byte: 01 02 03 becomes 00 01 02 03, which scales by
        // 256 and keeps the sign in the top byte.
        QTest::newRow("24-bit to 32")
            << wav(chunk("fmt ", fmtBody(1, 2, 48000, 24)) +
                   chunk("data", QByteArray::fromHex("010203fffffe")))
            << int(SampleOut::Int32) << QByteArray::fromHex("00010203 00fffffe");
        QTest::newRow("24-bit big-endian to 32")
            << wav(chunk("fmt ", fmtBody(1, 2, 48000, 24, -1, true), true) +
                       chunk("data", QByteArray::fromHex("030201feffff"), true),
                   true)
            << int(SampleOut::Int32) << QByteArray::fromHex("00010203 00fffffe");
        // A 32-bit big-endian sample comes out with its 4 bytes reversed.
        QTest::newRow("32-bit big-endian")
            << wav(chunk("fmt ", fmtBody(1, 1, 48000, 32, -1, true), true) +
                       chunk("data", QByteArray::fromHex("0a0b0c0d"), true),
                   true)
            << int(SampleOut::Int32) << QByteArray::fromHex("0d0c0b0a");
        // Copies the float in the host's byte order, which these rows take to be the same as the
        // file's little-endian order.
        auto f32 = [](float v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
        auto f64 = [](double v, bool big = false) {
            quint64 b;
            std::memcpy(&b, &v, 8);
            return le(b, 8, big);
        };
        QTest::newRow("float as it is")
            << wav(chunk("fmt ", fmtBody(3, 1, 44100, 32)) + chunk("data", f32(0.25f) + f32(-1)))
            << int(SampleOut::Float) << f32(0.25f) + f32(-1);
        // Doubles are narrowed to floats: 3 clips to 1, -1e300 clips to -1, and NaN becomes 0.
        QTest::newRow("double to float, clipped, not a number silent")
            << wav(chunk("fmt ", fmtBody(3, 1, 44100, 64)) +
                   chunk("data", f64(0.5) + f64(-0.125) + f64(3) + f64(-1e300) + f64(std::nan(""))))
            << int(SampleOut::Float) << f32(0.5f) + f32(-0.125f) + f32(1) + f32(-1) + f32(0);
        QTest::newRow("double big-endian")
            << wav(chunk("fmt ", fmtBody(3, 1, 44100, 64, -1, true), true) +
                       chunk("data", f64(0.75, true), true),
                   true)
            << int(SampleOut::Float) << f32(0.75f);
    }

    void samplesOut() {
        QFETCH(QByteArray, file);
        QFETCH(int, out);
        QFETCH(QByteArray, expected);
        // One stream is used only to find the output frame size. Pieces of exactly a frame, of a
        // frame plus 3, of two frames plus 1 and of 4096 each drain a fresh stream, so partial
        // frames must carry across reads.
        const int frame = streamOver(file)->bytesPerFrameOut();
        for (qint64 piece : {frame, frame + 3, 2 * frame + 1, 4096}) {
            auto s = streamOver(file);
            QVERIFY(s);
            QCOMPARE(int(s->sampleOut()), out);
            // size() counts output bytes after conversion, so a 6-byte 24-bit stereo frame counts
            // as 8.
            QCOMPARE(s->size(), expected.size());
            QCOMPARE(drain(*s, piece).toHex(), expected.toHex());
        }
    }

    // Random files against Qt's own decoder, which read the whole file at once: the same
    // format and the same samples, whatever sizes the device asks for.
    void sameAsWholeDecode() {
        // Run count and seed come from seededRuns, with 300 runs by default.
        const SeededRuns seeded = seededRuns(300);
        const int runs = seeded.runs;
        QRandomGenerator random = seeded.generator();
        for (int run = 0; run < runs; ++run) {
            const int bits = random.bounded(2) ? 16 : 8;
            const int channels = random.bounded(1, 3);
            const int rate = int(random.bounded(8000, 96001));
            const int frame = channels * bits / 8;
            // Whole frames plus up to frame - 1 stray bytes, which both readers must drop.
            QByteArray samples(random.bounded(1, 4000) * frame + random.bounded(frame), '\0');
            // fillRange fills only whole 32-bit words, so up to 3 trailing bytes stay zero.
            random.fillRange(reinterpret_cast<quint32 *>(samples.data()), samples.size() / 4);
            QByteArray chunks;
            if (random.bounded(2))
                chunks += chunk("LIST", bytes(2 * random.bounded(30)));
            chunks += chunk("fmt ", fmtBody(1, channels, rate, bits));
            if (random.bounded(2))
                chunks += chunk("fact", le(samples.size() / frame, 4));
            chunks += chunk("data", samples);
            const QByteArray file = wav(chunks);
            const QString where = QStringLiteral("run %1 (%2-bit, %3 channels, %4 bytes)")
                                      .arg(run)
                                      .arg(bits)
                                      .arg(channels)
                                      .arg(samples.size());

            QBuffer source;
            source.setData(file);
            source.open(QIODevice::ReadOnly);
            QWaveDecoder whole(&source);
            QVERIFY(whole.open(QIODevice::ReadOnly));
            // Polls with the event loop running until the decoder has parsed the header.
            QTRY_VERIFY2(whole.audioFormat().isValid(), qPrintable(where));
            // Cut to whole frames, as the stream gives.
            const QByteArray expected = whole.readAll().left(samples.size() / frame * frame);

            auto s = streamOver(file);
            QVERIFY2(s, qPrintable(where));
            QCOMPARE(s->layout().channels, whole.audioFormat().channelCount());
            QCOMPARE(s->layout().sampleRate, whole.audioFormat().sampleRate());
            // Only 8-bit against the rest is compared, since the stream's output kinds and Qt's
            // sample formats are different types.
            QCOMPARE(int(s->sampleOut()) == int(SampleOut::UInt8),
                     whole.audioFormat().sampleFormat() == QAudioFormat::UInt8);
            // Random read sizes, seeded from this run's generator.
            const QByteArray got = drain(*s, 0, random.generate());
            QVERIFY2(got == expected, qPrintable(where));
        }
    }

    // A file of any size is read a little at a time; one that claims more than it holds ends
    // where it ends.
    void hugeSparseFile_readsInLittleMemory() {
        const QString path = m_dir.filePath("huge.wav");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 1 GiB of silence claimed and present (sparse), then nothing more.
            f.write(wav(chunk("fmt ", fmtBody(1, 2, 44100, 16))) + QByteArray("data") +
                    le(0xFFFFFFFF, 4));
            QVERIFY(f.resize(44 + (qint64(1) << 30)));
        }
        QString why;
        auto s = WavStream::open(path, &why);
        QVERIFY2(s, qPrintable(why));
        QCOMPARE(s->layout().dataBytes, qint64(1) << 30);
        QCOMPARE(s->size(), qint64(1) << 30);
        const qint64 before = residentKb();
        // Ten seconds of sound, as the device asks for it.
        QByteArray piece(3528, '\0');
        for (int i = 0; i < 500; ++i)
            QCOMPARE(s->read(piece.data(), piece.size()), piece.size());
        QVERIFY(!s->atEnd());
        // Under 1 MiB of growth after 1.7 MB read shows the samples are not held in memory.
        QVERIFY2(residentKb() - before < 1024, qPrintable(QString::number(residentKb() - before)));
        // bytesAvailable is the rest of the clipped data: 2^30 minus the 1,764,000 bytes read.
        QCOMPARE(s->bytesAvailable(), (qint64(1) << 30) - 500 * 3528);
    }

    void unplayablePaths_areRefusedAtOnce_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_dir.filePath("gone.wav");
        QTest::newRow("empty path") << QString();
        QTest::newRow("a folder") << m_dir.path();
        QTest::newRow("a FIFO") << m_dir.filePath("fifo.wav");
        QTest::newRow("a device without end") << "/dev/zero";
        QTest::newRow("a symlink to a FIFO") << m_dir.filePath("link.wav");
        QTest::newRow("not a WAV") << m_dir.filePath("notes.wav");
    }

    void unplayablePaths_areRefusedAtOnce() {
        QFETCH(QString, path);
        // The FIFO and a symlink to it are made once and reused by later rows.
        if (path.endsWith("fifo.wav") || path.endsWith("link.wav")) {
            const QString fifo = m_dir.filePath("fifo.wav");
            if (!QFile::exists(fifo))
                QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            if (!QFile::exists(m_dir.filePath("link.wav")))
                QVERIFY(QFile::link(fifo, m_dir.filePath("link.wav")));
        }
        if (path.endsWith("notes.wav"))
            writeFile("notes.wav", "these are not sound samples\n");
        QElapsedTimer t;
        t.start();
        QString why;
        // The 1000 ms limit catches an open that blocks, as reading a FIFO with no writer or an
        // endless device would.
        QVERIFY(!WavStream::open(path, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    }

    void fileCutShortWhilePlaying_endsThere() {
        // 8 kHz mono 16-bit, so each sample is 2 bytes, with 4000 data bytes.
        const QByteArray file =
            wav(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("data", bytes(4000)));
        const QString path = writeFile("shrinks.wav", file);
        auto s = WavStream::open(path);
        QVERIFY(s);
        QByteArray piece(1000, '\0');
        QCOMPARE(s->read(piece.data(), 1000), 1000);
        // After 1000 bytes have been read, the file is cut to 1501 data bytes, leaving 501.
        QVERIFY(QFile::resize(path, 44 + 1501));
        // Of the 501 bytes left, 500 form whole 2-byte samples; the odd byte is dropped.
        QCOMPARE(s->read(piece.data(), 1000), 500); // whole samples only
        QVERIFY(s->atEnd());
        QCOMPARE(s->read(piece.data(), 1000), 0);
    }
};

QTEST_GUILESS_MAIN(TestWavStream)
#include "tst_wavstream.moc"
