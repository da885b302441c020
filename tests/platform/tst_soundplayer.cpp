// The real sound player, heard through a sound server of the test's own: PulseAudio with a
// null sink, whose monitor the test records.
#include "platform/LazySoundPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

#include <sys/stat.h>

using namespace horlane::platform;

namespace {

constexpr int kRate = 22050;

// How much more a long sound may cost than the chime. The sanitizer keeps freed memory in
// quarantine, so there every small buffer a sound passes through stays resident for a while;
// a whole file read into memory still shows far above it.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kAllowanceKb = 64 * 1024;
#else
constexpr qint64 kAllowanceKb = 5 * 1024;
#endif

QByteArray le(quint64 v, int bytes, bool big = false) {
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[big ? bytes - 1 - i : i] = char((v >> (8 * i)) & 0xff);
    return out;
}

// How a tone is stored.
struct Kind {
    int tag = 1; // 1 PCM, 3 float
    int bits = 16;
    int channels = 1;
    int rate = kRate;
    bool big = false;        // RIFX
    bool extensible = false; // WAVE_FORMAT_EXTENSIBLE
    double claims = 1;       // what the data chunk claims, against what it holds
};

// A WAV of a sine tone, every channel alike.
QByteArray toneWav(double hz, double seconds, const Kind &k = {}) {
    const int n = int(seconds * k.rate);
    const int bytes = k.bits / 8;
    QByteArray data;
    data.reserve(n * bytes * k.channels);
    for (int i = 0; i < n; ++i) {
        const double v = 0.4 * std::sin(2 * M_PI * hz * i / k.rate);
        QByteArray sample;
        if (k.tag == 3 && k.bits == 32) {
            const float f = float(v);
            quint32 b;
            std::memcpy(&b, &f, 4);
            sample = le(b, 4, k.big);
        } else if (k.tag == 3) {
            quint64 b;
            std::memcpy(&b, &v, 8);
            sample = le(b, 8, k.big);
        } else if (k.bits == 8) {
            sample = le(quint8(std::lround(128 + 127 * v)), 1);
        } else {
            const double full = std::ldexp(1.0, k.bits - 1) - 1;
            sample = le(quint64(qint64(std::llround(full * v))), bytes, k.big);
        }
        for (int c = 0; c < k.channels; ++c)
            data += sample;
    }
    const int align = bytes * k.channels;
    QByteArray fmt = le(k.extensible ? 0xFFFE : k.tag, 2, k.big) + le(k.channels, 2, k.big) +
                     le(k.rate, 4, k.big) + le(quint32(k.rate) * align, 4, k.big) +
                     le(align, 2, k.big) + le(k.bits, 2, k.big);
    if (k.extensible)
        fmt += le(22, 2) + le(k.bits, 2) + le(0, 4) + le(k.tag, 2) + le(0, 2) + le(0, 2) +
               le(0x10, 2) + QByteArray::fromHex("800000aa00389b71");
    const quint32 claimed = quint32(std::min(data.size() * k.claims, 4294967295.0));
    const QByteArray chunks =
        "fmt " + le(fmt.size(), 4, k.big) + fmt + "data" + le(claimed, 4, k.big) + data;
    return (k.big ? "RIFX" : "RIFF") + le(4 + chunks.size(), 4, k.big) + "WAVE" + chunks;
}

void writeTone(const QString &path, double hz, double seconds, const Kind &k = {}) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(toneWav(hz, seconds, k));
}

// The process's resident memory, kB.
qint64 residentKb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Whether the process holds `path` open.
bool holdsOpen(const QString &path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo &fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files))
        if (fd.symLinkTarget() == target)
            return true;
    return false;
}

struct Heard {
    double peak = 0;     // 0..1
    double pitch = 0;    // Hz, from the zero crossings of the loud part
    double onsetMs = -1; // when it first got loud, from the start of the recording
};

Heard analyse(const QByteArray &raw) {
    Heard h;
    const auto *s = reinterpret_cast<const qint16 *>(raw.constData());
    const qsizetype n = raw.size() / 2;
    for (qsizetype i = 0; i < n; ++i) {
        h.peak = std::max(h.peak, std::abs(s[i]) / 32768.0);
        if (h.onsetMs < 0 && std::abs(int(s[i])) > 3000)
            h.onsetMs = i * 1000.0 / kRate;
    }
    // The pitch from the zero crossings of the 20 ms blocks that are clearly sound.
    constexpr qsizetype kBlock = kRate / 50;
    qsizetype loud = 0, crossings = 0;
    for (qsizetype b = 0; b + kBlock <= n; b += kBlock) {
        int blockPeak = 0;
        for (qsizetype i = b; i < b + kBlock; ++i)
            blockPeak = std::max(blockPeak, std::abs(int(s[i])));
        if (blockPeak < 1000)
            continue;
        loud += kBlock;
        for (qsizetype i = b + 1; i < b + kBlock; ++i)
            crossings += (s[i - 1] < 0) != (s[i] < 0);
    }
    if (loud > 0)
        h.pitch = crossings / 2.0 / (double(loud) / kRate);
    return h;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestSoundPlayer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_recorder;
    QString m_socket;
    qint64 m_peakKb = 0; // the highest resident memory seen while record() listened

    // What came out of the null sink while act() ran and for `seconds` after it. The monitor
    // is recorded from the start; what came before (a sound of the case before) is dropped.
    QByteArray record(const std::function<void()> &act, double seconds) {
        QTest::qWait(300);
        m_recorder.readAllStandardOutput();
        act();
        QByteArray data;
        QElapsedTimer t;
        t.start();
        m_peakKb = residentKb();
        while (t.elapsed() < seconds * 1000) {
            QTest::qWait(50);
            data += m_recorder.readAllStandardOutput();
            m_peakKb = std::max(m_peakKb, residentKb());
        }
        return data;
    }

private slots:
    void initTestCase() {
        for (const char *tool : {"pulseaudio", "pactl", "parec"})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                     "missing: run scripts/install-deps.sh");
        QVERIFY(m_dir.isValid());
        m_socket = m_dir.filePath("native");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_dir.path());
        env.insert("XDG_RUNTIME_DIR", m_dir.path());
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start("pulseaudio",
                       {"-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
                        "--log-level=error", "-L", "module-null-sink sink_name=horlane_test", "-L",
                        "module-native-protocol-unix auth-anonymous=1 socket=" + m_socket});
        QVERIFY(m_server.waitForStarted(5000));
        // The player reaches the server the way every PulseAudio client does.
        qputenv("PULSE_SERVER", ("unix:" + m_socket).toUtf8());
        QElapsedTimer t;
        t.start();
        while (QProcess::execute("pactl", {"info"}) != 0) {
            QVERIFY2(t.elapsed() < 15000, "the sound server did not come up");
            QTest::qWait(100);
        }
        m_recorder.start("parec",
                         {"-d", "horlane_test.monitor", "--raw", "--format=s16le", "--channels=1",
                          "--rate=" + QString::number(kRate), "--latency-msec=20"});
        QVERIFY(m_recorder.waitForStarted(5000));
        // The monitor streams silence from the start; once some arrived, it listens.
        t.restart();
        while (m_recorder.bytesAvailable() < 2000) {
            QVERIFY2(t.elapsed() < 15000, "the recorder did not start");
            m_recorder.waitForReadyRead(100);
        }
    }

    void cleanupTestCase() {
        m_recorder.terminate();
        m_recorder.waitForFinished(5000);
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }

    void missingModule_isSilentNotFatal() {
        LazySoundPlayer player(m_dir.filePath("no-such-module"), HORLANE_CHIME);
        QVERIFY(!player.hasOutputDevice());
        player.play(HORLANE_CHIME);
        QVERIFY(!player.isLoaded());
    }

    void loadsOnFirstUse_andFindsTheDevice() {
        LazySoundPlayer player(HORLANE_SOUND_MODULE, HORLANE_CHIME);
        QVERIFY(!player.isLoaded());
        QVERIFY(player.hasOutputDevice());
        QVERIFY(player.isLoaded());
    }

    void playsTheWav_withoutWaiting() {
        const QString tone = m_dir.filePath("tone.wav");
        writeTone(tone, 440, 1.5);
        LazySoundPlayer player(HORLANE_SOUND_MODULE, HORLANE_CHIME);
        qint64 returnedAfter = -1;
        const Heard h = analyse(record(
            [&] {
                QElapsedTimer t;
                t.start();
                player.play(tone);
                returnedAfter = t.elapsed();
            },
            1.2));
        QVERIFY2(returnedAfter < 1000, qPrintable(QString::number(returnedAfter)));
        QVERIFY2(h.peak > 0.2, qPrintable(QString::number(h.peak)));
        QVERIFY2(std::abs(h.pitch - 440) < 25, qPrintable(QString::number(h.pitch)));
    }

    void unplayablePath_playsTheChime_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << m_dir.filePath("gone.wav");
        QTest::newRow("empty") << QString();
        QTest::newRow("the Windows default") << "C:\\WINDOWS\\MEDIA\\Notify.wav";
        QTest::newRow("not a WAV") << m_dir.filePath("notes.wav");
        // Opening one for reading would wait for a writer that never comes.
        QTest::newRow("a FIFO") << m_dir.filePath("fifo.wav");
        QTest::newRow("a WAV of compressed sound") << m_dir.filePath("adpcm.wav");
    }

    void unplayablePath_playsTheChime() {
        QFETCH(QString, path);
        if (path.endsWith("notes.wav")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("these are not sound samples\n");
        }
        if (path.endsWith("fifo.wav") && !QFileInfo::exists(path))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (path.endsWith("adpcm.wav")) {
            QByteArray wav = toneWav(440, 1);
            wav[20] = 2; // the format tag of Microsoft ADPCM
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(wav);
        }
        LazySoundPlayer player(HORLANE_SOUND_MODULE, HORLANE_CHIME);
        const Heard h = analyse(record([&] { player.play(path); }, 1.2));
        QVERIFY2(h.peak > 0.2, qPrintable(QString::number(h.peak)));
        // The chime's two notes lie between E5 and G5.
        QVERIFY2(h.pitch > 600 && h.pitch < 850, qPrintable(QString::number(h.pitch)));
    }
    // Each kind of sample a WAV may hold is heard as it was written.
    void playsEachKindOfWav_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("8-bit") << Kind{1, 8};
        QTest::newRow("16-bit stereo 44.1 kHz") << Kind{1, 16, 2, 44100};
        QTest::newRow("24-bit") << Kind{1, 24};
        QTest::newRow("32-bit") << Kind{1, 32};
        QTest::newRow("float") << Kind{3, 32, 2, 48000};
        QTest::newRow("double") << Kind{3, 64};
        QTest::newRow("big-endian (RIFX)") << Kind{1, 16, 1, kRate, true};
        QTest::newRow("extensible") << Kind{1, 16, 2, 48000, false, true};
        // A copy cut short, or a recording whose header was never finished.
        QTest::newRow("claims more than it holds") << Kind{1, 16, 1, kRate, false, false, 40};
    }

    void playsEachKindOfWav() {
        QFETCH(Kind, kind);
        const QString path = m_dir.filePath("kind.wav");
        writeTone(path, 440, 1.2, kind);
        LazySoundPlayer player(HORLANE_SOUND_MODULE, HORLANE_CHIME);
        const Heard h = analyse(record([&] { player.play(path); }, 1.0));
        QVERIFY2(h.peak > 0.2, qPrintable(QString::number(h.peak)));
        QVERIFY2(std::abs(h.pitch - 440) < 25, qPrintable(QString::number(h.pitch)));
    }

    // A long sound costs what the chime costs while it plays, and nothing once it has gone.
    // The song is a tone and then silence, 1 GiB of it claimed and held by a sparse file.
    void longSound_costsNoMoreThanTheChime() {
        const QString song = m_dir.filePath("song.wav");
        {
            QByteArray head = toneWav(440, 3);
            const qint64 total = (qint64(1) << 30) + 44;
            head.replace(40, 4, le(quint32(total - 44), 4));
            QFile f(song);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(head);
            QVERIFY(f.resize(total));
        }
        LazySoundPlayer player(HORLANE_SOUND_MODULE, HORLANE_CHIME);
        record([&] { player.play(HORLANE_CHIME); }, 1.5); // the sound server's first connection
        record([&] { player.play(HORLANE_CHIME); }, 1.5);
        const qint64 chimeKb = m_peakKb;
        const Heard chime = analyse(record([&] { player.play(HORLANE_CHIME); }, 1.5));

        const Heard h = analyse(record([&] { player.play(song); }, 3.0));
        const qint64 songKb = m_peakKb;
        qInfo("resident memory: %lld kB with the chime, %lld kB with the song", chimeKb, songKb);
        qInfo("heard %.0f ms after play() for the chime, %.0f ms for the song", chime.onsetMs,
              h.onsetMs);
        QVERIFY2(
            songKb - chimeKb < kAllowanceKb,
            qPrintable(
                QStringLiteral("the song took %1 kB more than the chime").arg(songKb - chimeKb)));
        // It is heard from its start, not after a long read.
        QVERIFY2(h.onsetMs >= 0 && h.onsetMs < chime.onsetMs + 250,
                 qPrintable(QString::number(h.onsetMs)));
        QVERIFY2(h.peak > 0.2, qPrintable(QString::number(h.peak)));
        QVERIFY2(std::abs(h.pitch - 440) < 25, qPrintable(QString::number(h.pitch)));

        // The chime stops it; once the chime too has played out, neither is held.
        record([&] { player.play(HORLANE_CHIME); }, 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(!holdsOpen(song) && !holdsOpen(HORLANE_CHIME), 15000);
        const qint64 afterKb = residentKb();
        qInfo("resident memory after both: %lld kB", afterKb);
        QVERIFY2(afterKb - chimeKb < kAllowanceKb, qPrintable(QString::number(afterKb - chimeKb)));
    }

    // The file is read while it plays and let go of when it has played out.
    void fileIsHeldOnlyWhileItPlays() {
        const QString tone = m_dir.filePath("short.wav");
        writeTone(tone, 440, 1.0);
        LazySoundPlayer player(HORLANE_SOUND_MODULE, HORLANE_CHIME);
        bool heldWhilePlaying = false;
        record(
            [&] {
                player.play(tone);
                QTest::qWait(300);
                heldWhilePlaying = holdsOpen(tone);
            },
            0.1);
        QVERIFY(heldWhilePlaying);
        QTRY_VERIFY_WITH_TIMEOUT(!holdsOpen(tone), 10000);
    }
};

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
