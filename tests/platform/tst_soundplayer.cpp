// The real sound player, heard through a sound server of the test's own: PulseAudio with a
// null sink, whose monitor the test records.
#include "platform/LazySoundPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace horlane::platform;

namespace {

constexpr int kRate = 22050;

// A mono 16-bit WAV of a sine tone.
void writeTone(const QString &path, double hz, double seconds) {
    const int n = int(seconds * kRate);
    QByteArray data;
    for (int i = 0; i < n; ++i) {
        const auto v = qint16(std::lround(12000 * std::sin(2 * M_PI * hz * i / kRate)));
        data.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    auto le = [](quint32 v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(char((v >> (8 * i)) & 0xff));
        return out;
    };
    auto le32 = [&](quint32 v) { return le(v, 4); };
    auto le16 = [&](quint16 v) { return le(v, 2); };
    QByteArray wav = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                     le32(kRate) + le32(kRate * 2) + le16(2) + le16(16) + "data" +
                     le32(data.size()) + data;
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(wav);
}

struct Heard {
    double peak = 0;  // 0..1
    double pitch = 0; // Hz, from the zero crossings of the loud part
};

Heard analyse(const QByteArray &raw) {
    Heard h;
    const auto *s = reinterpret_cast<const qint16 *>(raw.constData());
    const qsizetype n = raw.size() / 2;
    for (qsizetype i = 0; i < n; ++i)
        h.peak = std::max(h.peak, std::abs(s[i]) / 32768.0);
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

class TestSoundPlayer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_recorder;
    QString m_socket;

    // What came out of the null sink while act() ran and for `seconds` after it. The monitor
    // is recorded from the start; what came before (a sound of the case before) is dropped.
    QByteArray record(const std::function<void()> &act, double seconds) {
        QTest::qWait(300);
        m_recorder.readAllStandardOutput();
        act();
        QByteArray data;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < seconds * 1000) {
            QTest::qWait(50);
            data += m_recorder.readAllStandardOutput();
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
    }

    void unplayablePath_playsTheChime() {
        QFETCH(QString, path);
        if (path.endsWith("notes.wav")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("these are not sound samples\n");
        }
        LazySoundPlayer player(HORLANE_SOUND_MODULE, HORLANE_CHIME);
        const Heard h = analyse(record([&] { player.play(path); }, 1.2));
        QVERIFY2(h.peak > 0.2, qPrintable(QString::number(h.peak)));
        // The chime's two notes lie between E5 and G5.
        QVERIFY2(h.pitch > 600 && h.pitch < 850, qPrintable(QString::number(h.pitch)));
    }
};

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
