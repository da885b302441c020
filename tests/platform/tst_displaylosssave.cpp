/*
 * Tests DisplayLossSave in two ways. isConnectionLoss is checked directly against a table of
 * message types and texts. In endingProgramSavesOnce the test binary reruns itself as a child for
 * one data row, where a DisplayLossSave armed with markSave meets one way of ending the program.
 * The parent waits for the child, requires exit code 1, and compares the lines the child's saves
 * appended to a fresh mark file with the expected ones.
 */
#include "platform/DisplayLossSave.h"

#include "ChildRun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <unistd.h>

using horlane::platform::DisplayLossSave;

namespace {

// Environment variable that carries the mark file's path from the parent to the child, set anew
// for each row.
constexpr char kMarkFile[] = "HORLANE_TEST_MARK_FILE";
const char kXBroke[] = "The X11 connection broke (error 1). Did the X11 server die?";
const char kWaylandBroke[] = "The Wayland connection broke. Did the Wayland compositor die?";

// The save of the child: one line per call, naming the thread it ran on. It takes a while,
// as writing and syncing a file does, so an end that does not wait for it cuts it short.
void markSave() {
    // Decided before the sleep; every row that expects a save expects "gui", including rows whose
    // end comes from another thread.
    const bool gui = QThread::currentThread() == QCoreApplication::instance()->thread();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (FILE *f = std::fopen(qgetenv(kMarkFile).constData(), "a")) {
        std::fputs(gui ? "gui\n" : "other\n", f);
        std::fclose(f);
    }
}

// Ends the child as Qt's Wayland platform does: from a thread of its own, after the warning,
// while the GUI thread runs its event loop.
[[noreturn]] void endFromThread(const char *warning, bool exitHandlers) {
    // Detached so the GUI thread can go straight into its event loop while this thread warns and
    // ends the process.
    std::thread([warning, exitHandlers] {
        if (warning)
            qWarning("%s", warning);
        // std::exit runs atexit handlers and static destructors, while ::_exit runs none; the rows
        // use both.
        if (exitHandlers)
            std::exit(1);
        ::_exit(1);
    }).detach();
    // Keeps the GUI thread in a running event loop until the other thread ends the process.
    QEventLoop loop;
    loop.exec();
    std::abort(); // not reached: the thread ends the process
}

} // namespace

class TestDisplayLossSave : public QObject {
    Q_OBJECT
private slots:
    void connectionLossIsTold_data();
    void connectionLossIsTold();
    void endingProgramSavesOnce_data();
    void endingProgramSavesOnce();
};

void TestDisplayLossSave::connectionLossIsTold_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("loss");
    // The type is stored as int to match the column; connectionLossIsTold casts it back to
    // QtMsgType.
    const auto row = [](const char *tag, QtMsgType type, const char *message, bool loss) {
        QTest::newRow(tag) << int(type) << QString::fromLatin1(message) << loss;
    };
    row("x event loop", QtWarningMsg, kXBroke, true);
    row("xlib i/o error", QtWarningMsg, "The X11 connection broke: I/O error (code 1)", true);
    row("wayland broke", QtWarningMsg, kWaylandBroke, true);
    row("wayland protocol error", QtWarningMsg,
        "The Wayland connection experienced a fatal error: Protocol error", true);
    row("as a critical", QtCriticalMsg, kWaylandBroke, true);
    // The same texts count as a loss only at warning or critical level, not as debug or info
    // output.
    row("as debug output", QtDebugMsg, kXBroke, false);
    row("as information", QtInfoMsg, kWaylandBroke, false);
    row("other warning", QtWarningMsg, "QXcbConnection: XCB error: 3 (BadWindow)", false);
    // A known text quoted inside another message is expected not to count.
    row("quoted inside another", QtWarningMsg, "Note: The X11 connection broke earlier", false);
    row("empty", QtWarningMsg, "", false);
}

void TestDisplayLossSave::connectionLossIsTold() {
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(bool, loss);
    QCOMPARE(DisplayLossSave::isConnectionLoss(QtMsgType(type), message), loss);
}

void TestDisplayLossSave::endingProgramSavesOnce_data() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QByteArray>("saves");
    // How Qt's platforms end the program for a lost display, and ends that are not that.
    QTest::newRow("x warns, exits on the gui thread") << "x" << QByteArray("gui\n");
    QTest::newRow("wayland warns, _exits on its thread") << "wayland" << QByteArray("gui\n");
    // Two warnings from two threads still expect exactly one saved line.
    QTest::newRow("wayland warns on two threads") << "wayland twice" << QByteArray("gui\n");
    QTest::newRow("exit on the gui thread, no warning") << "exit" << QByteArray("gui\n");
    QTest::newRow("exit on another thread, no warning") << "thread exit" << QByteArray("gui\n");
    QTest::newRow("other warning, _exit on a thread") << "other warning" << QByteArray();
    // Only the row that disarms first expects no save, although it warns and exits like the "x"
    // row.
    QTest::newRow("exit after the save is disarmed") << "disarmed" << QByteArray();
}

void TestDisplayLossSave::endingProgramSavesOnce() {
    QFETCH(QString, ending);
    QFETCH(QByteArray, saves);

    if (ChildRun::isChild()) {
        // Held in an optional so the "disarmed" row can destroy it early with reset; in_place
        // builds it with markSave as its save.
        std::optional<DisplayLossSave> armed(std::in_place, markSave);
        if (ending == u"x") {
            qWarning("%s", kXBroke);
            std::exit(1);
        } else if (ending == u"wayland") {
            endFromThread(kWaylandBroke, false);
        } else if (ending == u"wayland twice") {
            std::thread([] { qWarning("%s", kWaylandBroke); }).detach();
            endFromThread(kWaylandBroke, false);
        } else if (ending == u"exit") {
            std::exit(1);
        } else if (ending == u"thread exit") {
            endFromThread(nullptr, true);
        } else if (ending == u"other warning") {
            endFromThread("QXcbConnection: XCB error: 3 (BadWindow)", false);
        } else if (ending == u"disarmed") {
            armed.reset();
            qWarning("%s", kXBroke);
            std::exit(1);
        }
        // Reached only for a tag with no branch, because every branch ends the process.
        QFAIL("unknown ending");
    }

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mark = dir.filePath(QStringLiteral("mark"));
    QProcess p;
    // Merged so the child's warnings and test output can be shown together when a check fails.
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildRun::kMarker), QStringLiteral("1"));
    env.insert(QString::fromLatin1(kMarkFile), mark);
    p.setProcessEnvironment(env);
    p.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("endingProgramSavesOnce:") + QString::fromLatin1(QTest::currentDataTag())});
    QVERIFY2(p.waitForFinished(60000), "the child did not end");
    const QByteArray out = p.readAll();
    // Every ending exits with 1, so a crash or the std::abort in endFromThread fails here and
    // shows what the child printed.
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 1, out.constData());
    QFile f(mark);
    // A mark file that was never written reads as empty, which matches the rows that expect no
    // save.
    const QByteArray saved = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    QVERIFY2(saved == saves, (saved + "\nchild said:\n" + out).constData());
}

QTEST_GUILESS_MAIN(TestDisplayLossSave)
#include "tst_displaylosssave.moc"
