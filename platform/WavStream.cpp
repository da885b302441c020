#include "WavStream.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace horlane::platform {
namespace {

// Chunks a header may hold before its samples; real files have a handful (fmt, a list of
// tags, a picture), and a bound keeps a file of millions of tiny chunks from holding us up.
constexpr int kMaxChunks = 1024;
// The most channels a sound server takes.
constexpr int kMaxChannels = 32;
constexpr int kMaxRate = 768000;

using Encoding = WavLayout::Encoding;

quint16 u16(const uchar *p, bool big) {
    return big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
}
quint32 u32(const uchar *p, bool big) {
    return big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
}

bool readAt(QIODevice &file, qint64 pos, uchar *out, qint64 n) {
    return file.seek(pos) && file.read(reinterpret_cast<char *>(out), n) == n;
}

bool failed(QString *why, const char *text) {
    if (why)
        *why = QString::fromLatin1(text);
    return false;
}

// The format chunk's body (at most its first 40 bytes, `size` of them there).
bool readFormat(const uchar *f, qint64 size, bool big, WavLayout &out, QString *why) {
    if (size < 16)
        return failed(why, "format chunk too short");
    quint16 tag = u16(f, big);
    const int channels = u16(f + 2, big);
    const quint32 rate = u32(f + 4, big);
    const int blockAlign = u16(f + 12, big);
    const int bits = u16(f + 14, big);
    if (tag == 0xFFFE) {
        // WAVE_FORMAT_EXTENSIBLE: the real format is the first two bytes of a GUID whose
        // remaining bytes are fixed.
        static constexpr uchar kGuidTail[8] = {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        if (size < 40)
            return failed(why, "extensible format chunk too short");
        if (u16(f + 26, big) != 0 || std::memcmp(f + 32, kGuidTail, 8) != 0)
            return failed(why, "unknown extensible sub-format");
        tag = u16(f + 24, big);
    }
    if (tag == 1 && bits == 8)
        out.encoding = Encoding::UInt8;
    else if (tag == 1 && bits == 16)
        out.encoding = Encoding::Int16;
    else if (tag == 1 && bits == 24)
        out.encoding = Encoding::Int24;
    else if (tag == 1 && bits == 32)
        out.encoding = Encoding::Int32;
    else if (tag == 3 && bits == 32)
        out.encoding = Encoding::Float32;
    else if (tag == 3 && bits == 64)
        out.encoding = Encoding::Float64;
    else
        return failed(why, "not plain PCM or float samples");
    if (channels < 1 || channels > kMaxChannels)
        return failed(why, "bad channel count");
    if (rate < 1 || rate > quint32(kMaxRate))
        return failed(why, "bad sample rate");
    out.channels = channels;
    out.sampleRate = int(rate);
    if (blockAlign != out.bytesPerFrame())
        return failed(why, "frame size does not match the samples");
    return true;
}

template <int N> void swapEach(char *p, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i, p += N)
        std::reverse(p, p + N);
}

} // namespace

int WavLayout::bytesPerSample() const {
    switch (encoding) {
    case Encoding::UInt8:
        return 1;
    case Encoding::Int16:
        return 2;
    case Encoding::Int24:
        return 3;
    case Encoding::Int32:
    case Encoding::Float32:
        return 4;
    case Encoding::Float64:
        return 8;
    }
    return 0;
}

SampleOut sampleOutFor(WavLayout::Encoding encoding) {
    switch (encoding) {
    case Encoding::UInt8:
        return SampleOut::UInt8;
    case Encoding::Int16:
        return SampleOut::Int16;
    case Encoding::Int24:
    case Encoding::Int32:
        return SampleOut::Int32;
    case Encoding::Float32:
    case Encoding::Float64:
        return SampleOut::Float;
    }
    return SampleOut::Int16;
}

int bytesPerSampleOut(SampleOut out) {
    switch (out) {
    case SampleOut::UInt8:
        return 1;
    case SampleOut::Int16:
        return 2;
    case SampleOut::Int32:
    case SampleOut::Float:
        return 4;
    }
    return 0;
}

std::optional<WavLayout> readWavLayout(QIODevice &file, qint64 fileSize, QString *why) {
    uchar head[12];
    if (fileSize < 12 || !readAt(file, 0, head, 12)) {
        failed(why, "too short for a WAV header");
        return std::nullopt;
    }
    WavLayout out;
    out.bigEndian = std::memcmp(head, "RIFX", 4) == 0;
    if ((!out.bigEndian && std::memcmp(head, "RIFF", 4) != 0) ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        failed(why, "not a RIFF WAVE file");
        return std::nullopt;
    }
    const bool big = out.bigEndian;
    bool haveFormat = false;
    qint64 dataOffset = -1;
    quint32 declared = 0;
    qint64 pos = 12;
    // The RIFF size is often wrong (streamed recordings write it last, or never): the chunks
    // are walked to the end of the file instead.
    for (int n = 0; n < kMaxChunks && !(haveFormat && dataOffset >= 0); ++n) {
        uchar chunk[8];
        if (pos + 8 > fileSize || !readAt(file, pos, chunk, 8))
            break;
        const quint32 size = u32(chunk + 4, big);
        const qint64 body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            uchar fmt[40];
            const qint64 take = std::min<qint64>({size, 40, fileSize - body});
            if (!readAt(file, body, fmt, take) || !readFormat(fmt, take, big, out, why))
                return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && dataOffset < 0) {
            dataOffset = body;
            declared = size;
        }
        // Chunks are padded to an even length.
        pos = body + qint64(size) + (size & 1);
    }
    if (!haveFormat) {
        failed(why, "no format chunk");
        return std::nullopt;
    }
    if (dataOffset < 0) {
        failed(why, "no data chunk");
        return std::nullopt;
    }
    const qint64 frame = out.bytesPerFrame();
    const qint64 bytes = std::min<qint64>(declared, std::max<qint64>(0, fileSize - dataOffset));
    out.dataOffset = dataOffset;
    out.dataBytes = bytes / frame * frame;
    if (out.dataBytes == 0) {
        failed(why, "no samples");
        return std::nullopt;
    }
    return out;
}

std::unique_ptr<WavStream> WavStream::open(const QString &path, QString *why) {
    auto refuse = [why](const QString &text) {
        if (why)
            *why = text;
        return nullptr;
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Looked at before it is opened: opening a device file can itself do something.
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return refuse(QStringLiteral("not a regular file"));
    // Without waiting: should it have become a FIFO since, opening it would wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(QStringLiteral("not a regular file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file->errorString());
    }
    const std::optional<WavLayout> layout = readWavLayout(*file, qint64(st.st_size), why);
    if (!layout)
        return nullptr;
    if (!file->seek(layout->dataOffset))
        return refuse(file->errorString());
    return std::make_unique<WavStream>(std::move(file), *layout);
}

WavStream::WavStream(std::unique_ptr<QIODevice> file, const WavLayout &layout)
    : m_file(std::move(file)), m_layout(layout), m_out(sampleOutFor(layout.encoding)),
      m_framesLeft(layout.dataBytes / layout.bytesPerFrame()),
      m_totalOut(m_framesLeft * bytesPerFrameOut()) {
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_ended = m_framesLeft == 0;
}

WavStream::~WavStream() = default;

qint64 WavStream::bytesAvailable() const {
    return m_framesLeft * bytesPerFrameOut() + QIODevice::bytesAvailable();
}

qint64 WavStream::readData(char *data, qint64 maxlen) {
    const int inFrame = m_layout.bytesPerFrame();
    const int outFrame = bytesPerFrameOut();
    qint64 frames = std::min(maxlen / outFrame, m_framesLeft);
    if (frames <= 0) {
        m_ended = m_framesLeft == 0;
        return 0;
    }
    // Samples of the device's own size are read straight into its buffer (and turned round
    // there if big-endian); the others pass through a scratch buffer of this one read.
    char *in = data;
    if (m_layout.bytesPerSample() != bytesPerSampleOut(m_out)) {
        m_scratch.resize(size_t(frames * inFrame));
        in = m_scratch.data();
    }
    const qint64 got = m_file->read(in, frames * inFrame);
    if (got < frames * inFrame) {
        // The file shrank under us, or can no longer be read: what came is the end.
        frames = std::max<qint64>(got, 0) / inFrame;
        m_framesLeft = frames;
    }
    const qsizetype samples = qsizetype(frames) * m_layout.channels;
    const bool big = m_layout.bigEndian;
    switch (m_layout.encoding) {
    case Encoding::UInt8:
        break;
    case Encoding::Int16:
        if (big)
            swapEach<2>(in, samples);
        break;
    case Encoding::Int32:
    case Encoding::Float32:
        if (big)
            swapEach<4>(in, samples);
        break;
    case Encoding::Int24:
        // The three bytes become the top three of a 32-bit sample.
        for (qsizetype i = 0; i < samples; ++i) {
            const auto *s = reinterpret_cast<const uchar *>(in + 3 * i);
            const quint32 v =
                big ? (quint32(s[0]) << 24 | quint32(s[1]) << 16 | quint32(s[2]) << 8)
                    : (quint32(s[2]) << 24 | quint32(s[1]) << 16 | quint32(s[0]) << 8);
            qToLittleEndian<quint32>(v, data + 4 * i);
        }
        break;
    case Encoding::Float64:
        for (qsizetype i = 0; i < samples; ++i) {
            const auto *s = reinterpret_cast<const uchar *>(in + 8 * i);
            const quint64 bitsIn = big ? qFromBigEndian<quint64>(s) : qFromLittleEndian<quint64>(s);
            double v;
            std::memcpy(&v, &bitsIn, 8);
            // Beyond full scale is clipped, and what is not a number is silence.
            const float f = std::isnan(v) ? 0.0f : float(std::clamp(v, -1.0, 1.0));
            std::memcpy(data + 4 * i, &f, 4);
        }
        break;
    }
    m_framesLeft -= frames;
    if (m_framesLeft == 0)
        m_ended = true;
    return frames * outFrame;
}

} // namespace horlane::platform
