/*
 * Tests the POSIX platform services: the single-instance lock file, where the lock, settings, data
 * files and sound module are looked for, and the help viewer that runs xdg-open. Lock tests work
 * in a temporary folder, either with several lock objects in this process or with lock_probe
 * processes driven through stdin and stdout by the Probe helper. Each probe takes one "go" line,
 * then its lines are read as answers such as "held" or "refused". Tests that need files or
 * processes of user nobody run only as root and skip otherwise. The help-viewer test puts a
 * shell-script xdg-open on PATH and puts PATH back afterwards.
 */
#include "ChildRun.h"
#include "platform/AppPaths.h"
#include "platform/DesktopHelpViewer.h"
#include "platform/LockFileInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace horlane::platform;

// Each private slot is a QtTest test; a slot ending in _data supplies the rows for its partner
// without the suffix.
class TestPlatformServices : public QObject {
    Q_OBJECT
private slots:
    void secondLockIsRefused();
    void lockOfACrashedCopyIsTakenOver();
    void lockLeftBehindNeverBlocks_data();
    void lockLeftBehindNeverBlocks();
    void copiesStartedAtOnce_exactlyOneRuns();
    void lockOfAKilledCopyIsFree_evenWhileItsChildLives();
    void lockNeverThroughALink_data();
    void lockNeverThroughALink();
    void lockFileOfAnotherUserIsNotUsed();
    void lockFolderIsTheUsersOwn_data();
    void lockFolderIsTheUsersOwn();
    void hostileRuntimeFolder_lockStaysTheUsers();
    void settingsBesideTheProgram_data();
    void settingsBesideTheProgram();
    void readOnlyFileBesideTheProgramStaysTheSettings_data();
    void readOnlyFileBesideTheProgramStaysTheSettings();
    void dataFilesBesideOrInstalled();
    void helpViewerReadsTheExitStatus_data();
    void helpViewerReadsTheExitStatus();
};

// Both objects use the same path in one process, and the first is asked before the second. Asking
// the first again after the second was refused must still report no other copy.
void TestPlatformServices::secondLockIsRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath("horlane.lock");
    LockFileInstanceLock first(path);
    LockFileInstanceLock second(path);
    QVERIFY(!first.anotherCopyRuns());
    QVERIFY(second.anotherCopyRuns());
    QVERIFY(!first.anotherCopyRuns()); // asking again does not refuse ourselves
}

void TestPlatformServices::lockOfACrashedCopyIsTakenOver() {
    QTemporaryDir dir;
    const QString path = dir.filePath("horlane.lock");
    QByteArray content;
    {
        // The lock is held while its content is read and released when this block ends, before the
        // file is rewritten.
        LockFileInstanceLock live(path);
        QVERIFY(!live.anotherCopyRuns());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        content = f.readAll();
    }
    // The same lock, left behind by a process that is gone: no PID can exceed pid_max (2^22).
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first line becomes a process id above pid_max; everything from the first newline on,
        // the newline included, is kept unchanged.
        f.write(QByteArray::number(4194304 + 7) + content.mid(content.indexOf('\n')));
    }
    LockFileInstanceLock next(path);
    QVERIFY(!next.anotherCopyRuns());
}

// Whatever a copy that is gone left in the file, the next start takes the lock.
void TestPlatformServices::lockLeftBehindNeverBlocks_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty: killed before writing its id") << QByteArray();
    QTest::newRow("not a process id") << QByteArray("\x00\xff garbage\n");
    QTest::newRow("the id of a process that is gone") << QByteArray::number(4194304 + 7) + "\n";
}

// A second object taking the lock in this process must then be refused, showing the lock was
// really taken and not merely skipped.
void TestPlatformServices::lockLeftBehindNeverBlocks() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("horlane.lock");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    LockFileInstanceLock next(path);
    QVERIFY(!next.anotherCopyRuns());
    // It is held now: the copy after it is refused.
    LockFileInstanceLock after(path);
    QVERIFY(after.anotherCopyRuns());
}

namespace {

// A lock_probe process waiting for its go; its answers are read line by line.
struct Probe {
    QProcess process;

    Probe(const QString &lockPath, const QStringList &extra = {}) {
        // The probe's path comes from the LOCK_PROBE macro, a string literal.
        process.setProgram(QStringLiteral(LOCK_PROBE));
        process.setArguments(QStringList{lockPath} + extra);
        process.start();
    }
    ~Probe() {
        // Closing stdin lets a probe still waiting for input end by itself; one that hasn't ended
        // after 5 s is killed.
        process.closeWriteChannel();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
    QByteArray answer() {
        // The loop waits until a whole line is buffered, giving up once 5 s pass with no new data.
        // After a timeout the line read is empty or partial, and the caller's checks reject it.
        while (!process.canReadLine() && process.waitForReadyRead(5000)) {
        }
        return process.readLine().trimmed();
    }
};

} // namespace

// Five rounds of six probes; in every round exactly one must report "held". The probes of a round
// are destroyed when its iteration ends, which closes their input and waits for them, so the next
// round starts with the lock free.
void TestPlatformServices::copiesStartedAtOnce_exactlyOneRuns() {
    QTemporaryDir dir;
    const QString path = dir.filePath("horlane.lock");
    for (int round = 0; round < 5; ++round) {
        std::vector<std::unique_ptr<Probe>> probes;
        for (int i = 0; i < 6; ++i) {
            probes.push_back(std::make_unique<Probe>(path));
            // Every probe must be running before any "go" is written, so all of them try at nearly
            // the same moment.
            QVERIFY(probes.back()->process.waitForStarted(5000));
        }
        // All wait on their input; one write each lets them try at the same moment.
        for (auto &p : probes)
            p->process.write("go\n");
        int held = 0;
        for (auto &p : probes) {
            const QByteArray a = p->answer();
            QVERIFY2(a == "held" || a == "refused", a.constData());
            // The bool adds as 0 or 1.
            held += a == "held";
        }
        QCOMPARE(held, 1);
    }
}

void TestPlatformServices::lockOfAKilledCopyIsFree_evenWhileItsChildLives() {
    QTemporaryDir dir;
    const QString path = dir.filePath("horlane.lock");
    qint64 child = 0;
    // The guard kills the child on every exit, including an early return from a failed check, so
    // no process outlives the test.
    const auto endChild = qScopeGuard([&] {
        if (child > 0)
            ::kill(pid_t(child), SIGKILL);
    });
    {
        // The copy holds the lock, has started a program that outlives it (a help viewer),
        // and is killed.
        Probe killed(path, {QStringLiteral("--child")});
        // With --child the probe answers "held" and then a "child <pid>" line for the program it
        // started.
        killed.process.write("go\n");
        QCOMPARE(killed.answer(), QByteArray("held"));
        const QByteArray childLine = killed.answer();
        QVERIFY2(childLine.startsWith("child "), childLine.constData());
        // mid(6) skips the six characters of "child ".
        child = childLine.mid(6).toLongLong();
        QVERIFY(child > 0);
        killed.process.kill();
        QVERIFY(killed.process.waitForFinished(5000));
    }
    // Signal 0 sends nothing; kill returns 0 only if the child still exists, so the next step
    // really runs while it lives.
    QVERIFY(::kill(pid_t(child), 0) == 0);
    Probe next(path);
    next.process.write("go\n");
    // A new copy must get the lock although the killed copy's child still runs.
    QCOMPARE(next.answer(), QByteArray("held"));
}

namespace {

// On failure this returns a marker rather than empty bytes, so a failed comparison shows why.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// This returns false if the user is unknown or chown fails; changing a file's owner needs root.
bool chownTo(const QString &path, const char *user) {
    const passwd *pw = ::getpwnam(user);
    return pw && ::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

} // namespace

// Where the lock goes a link may be waiting: following it would truncate the file it names.
void TestPlatformServices::lockNeverThroughALink_data() {
    QTest::addColumn<bool>("victimExists");
    QTest::newRow("to a file of the user's") << true;
    QTest::newRow("to a file not there yet") << false;
}

// The lock path is a symbolic link to victim. The lock object must leave the link in place and the
// victim untouched, neither rewritten nor created, and report no other copy, so the program still
// starts.
void TestPlatformServices::lockNeverThroughALink() {
    QFETCH(bool, victimExists);
    QTemporaryDir dir;
    const QString victim = dir.filePath("precious");
    if (victimExists) {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("precious\n");
    }
    const QString path = dir.filePath("horlane.lock");
    QVERIFY(QFile::link(victim, path));
    LockFileInstanceLock lock(path);
    QVERIFY(!lock.anotherCopyRuns()); // no lock to be had: the clock still starts
    QVERIFY(QFileInfo(path).isSymLink());
    if (victimExists)
        QCOMPARE(readAll(victim), QByteArray("precious\n"));
    else
        QVERIFY(!QFileInfo::exists(victim));
}

// A lock file someone else made (root, once) is not ours to write or to trust.
void TestPlatformServices::lockFileOfAnotherUserIsNotUsed() {
    // The file is given to nobody after being written, so its content must survive unchanged
    // through the lock object.
    if (::geteuid() != 0)
        QSKIP("making a file of another user needs root");
    QTemporaryDir dir;
    const QString path = dir.filePath("horlane.lock");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("theirs\n");
    }
    QVERIFY(chownTo(path, "nobody"));
    LockFileInstanceLock lock(path);
    QVERIFY(!lock.anotherCopyRuns());
    QCOMPARE(readAll(path), QByteArray("theirs\n"));
    // Nothing of ours holds it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

// The runtime folder is used only when it is the user's own and mode 0700. One open to all or
// owned by another user sends the lock to the settings folder, and a settings folder of another
// user yields no path at all.
void TestPlatformServices::lockFolderIsTheUsersOwn_data() {
    QTest::addColumn<QString>("runtime");  // "", "own", "open" (1777), "group" (0770), "theirs"
    QTest::addColumn<QString>("user");     // "own", "theirs"
    QTest::addColumn<QString>("expected"); // "runtime", "user", ""
    QTest::newRow("runtime folder") << "own"
                                    << "own"
                                    << "runtime";
    QTest::newRow("no runtime folder") << ""
                                       << "own"
                                       << "user";
    QTest::newRow("runtime folder open to all") << "open"
                                                << "own"
                                                << "user";
    QTest::newRow("runtime folder of another user") << "theirs"
                                                    << "own"
                                                    << "user";
    QTest::newRow("settings folder of another user") << ""
                                                     << "theirs"
                                                     << "";
}

void TestPlatformServices::lockFolderIsTheUsersOwn() {
    QFETCH(QString, runtime);
    QFETCH(QString, user);
    QFETCH(QString, expected);
    if ((runtime == "theirs" || user == "theirs") && ::geteuid() != 0)
        QSKIP("making a folder of another user needs root");
    QTemporaryDir root;
    const QString runtimeDir = runtime.isEmpty() ? QString() : root.filePath("run");
    const QString userDir = root.filePath("config/Horlane"); // made when needed
    if (!runtimeDir.isEmpty()) {
        QVERIFY(QDir().mkpath(runtimeDir));
        // 01777 is world-writable with the sticky bit, as /tmp is; the other cases get 0700.
        QVERIFY(::chmod(QFile::encodeName(runtimeDir), runtime == "open" ? 01777 : 0700) == 0);
        if (runtime == "theirs")
            QVERIFY(chownTo(runtimeDir, "nobody"));
    }
    if (user == "theirs") {
        QVERIFY(QDir().mkpath(userDir));
        QVERIFY(chownTo(userDir, "nobody"));
    }
    // Both folders are passed in, so the answer doesn't depend on this process's environment.
    const QString path = LockFileInstanceLock::defaultLockPath(runtimeDir, userDir);
    if (expected.isEmpty())
        QCOMPARE(path, QString());
    else
        QCOMPARE(path, (expected == "runtime" ? runtimeDir : userDir) + "/horlane.lock");
}

// Without XDG_RUNTIME_DIR, Qt's stand-in is /tmp/runtime-<user>; another user can make that
// folder first. The lock must not then land in /tmp itself, where that user holds it (every
// start refused) or links it to a file of ours. Run as user nobody, with its own /tmp.
void TestPlatformServices::hostileRuntimeFolder_lockStaysTheUsers() {
    if (::geteuid() != 0)
        QSKIP("running a copy as another user needs root");
    QTemporaryDir root;
    // QTemporaryDir makes its folder private to its owner, and nobody must be able to enter it.
    QVERIFY(::chmod(QFile::encodeName(root.path()), 0755) == 0);
    const QString tmp = root.filePath("tmp");
    const QString home = root.filePath("home");
    QVERIFY(QDir().mkpath(tmp));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(::chmod(QFile::encodeName(tmp), 01777) == 0);
    QVERIFY(chownTo(home, "nobody"));
    // The other user (root here) made the runtime folder first, and holds the shared lock.
    QVERIFY(QDir().mkpath(tmp + "/runtime-nobody"));
    // The runtime folder exists for nobody's name but belongs to root and is open to all.
    QVERIFY(::chmod(QFile::encodeName(tmp + "/runtime-nobody"), 0777) == 0);
    // Root holds a lock straight in the shared tmp folder, where a lock that fell back to tmp
    // would be refused.
    LockFileInstanceLock theirs(tmp + "/horlane.lock");
    QVERIFY(!theirs.anotherCopyRuns());

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    env.remove("XDG_CONFIG_HOME");
    // Qt builds its fallback runtime folder from the temp path, which follows TMPDIR, so the
    // hostile folder is the one found.
    env.insert("TMPDIR", tmp);
    env.insert("HOME", home);
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::SeparateChannels);
    // setpriv sets the real and effective ids to nobody and nogroup and drops supplementary groups
    // before running the probe. Given "-" in place of a path, the probe's second line is the path
    // it chose.
    probe.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                            QStringLiteral(LOCK_PROBE), "-"});
    if (!probe.waitForStarted(5000))
        QSKIP("setpriv is missing");
    probe.write("go\n");
    // After its single "go" the probe needs no more input, and closing stdin lets it finish on its
    // own.
    probe.closeWriteChannel();
    QVERIFY(probe.waitForFinished(10000));
    const QList<QByteArray> lines = probe.readAllStandardOutput().trimmed().split('\n');
    // The probe's standard error becomes the failure message.
    QVERIFY2(lines.size() == 2, probe.readAllStandardError().constData());
    QCOMPARE(lines[0], QByteArray("held"));
    QCOMPARE(lines[1], QFile::encodeName(home + "/.config/Horlane/horlane.lock"));
    struct stat st {};
    QVERIFY(::stat(lines[1].constData(), &st) == 0);
    QCOMPARE(st.st_uid, ::getpwnam("nobody")->pw_uid);
}

// Settings go beside the program when its folder exists and is writable and no installed layout is
// found. An existing file with a lower-case name is used under that name. Next to an installed
// layout the file goes per user even when bin can be written.
void TestPlatformServices::settingsBesideTheProgram_data() {
    QTest::addColumn<QString>("existing"); // name of a file already beside the program
    QTest::addColumn<bool>("appDirExists");
    QTest::addColumn<bool>("installed");   // the program's files in ../share/horlane
    QTest::addColumn<QString>("expected"); // "app/<name>" or "config/<name>"

    QTest::newRow("no file yet") << "" << true << false << "app/Horlane.ini";
    QTest::newRow("lower-case name is the same file")
        << "horlane.ini" << true << false << "app/horlane.ini";
    QTest::newRow("folder can't be written") << "" << false << false << "config/Horlane.ini";
    // Root, or a prefix in the home folder, can write bin/: the file still goes per user.
    QTest::newRow("installed, bin writable") << "" << true << true << "config/Horlane.ini";
    QTest::newRow("installed, stray file in bin")
        << "Horlane.ini" << true << true << "config/Horlane.ini";
}

void TestPlatformServices::settingsBesideTheProgram() {
    QFETCH(QString, existing);
    QFETCH(bool, appDirExists);
    QFETCH(bool, installed);
    QFETCH(QString, expected);
    QTemporaryDir root;
    const QString app = root.filePath("app");
    const QString config = root.filePath("config");
    if (appDirExists)
        QVERIFY(QDir().mkpath(app));
    if (installed)
        QVERIFY(QDir().mkpath(root.filePath("share/horlane")));
    if (!existing.isEmpty()) {
        QFile f(app + "/" + existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The program folder is passed with a trailing slash, and the expected value becomes a full
    // path under the temporary root.
    QCOMPARE(settingsFilePath(app + "/", config), root.filePath(expected));
}

// A user freezes the settings by making Horlane.ini read-only: it is still the file read at
// start. Run as user nobody, since root may write any file.
void TestPlatformServices::readOnlyFileBesideTheProgramStaysTheSettings_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0444") << 0444 << true << "app/Horlane.ini";
    QTest::newRow("0444, folder read-only too") << 0444 << false << "app/Horlane.ini";
    QTest::newRow("writable file, folder read-only") << 0644 << false << "config/Horlane.ini";
}

// RUN_IN_CHILD with a setpriv command that drops to nobody wraps the body. The settings file is
// written with CRLF line ends. A read-only file must stay the chosen one even when its folder
// can't be written, while a writable file in a read-only folder is not used.
void TestPlatformServices::readOnlyFileBesideTheProgramStaysTheSettings() {
    QFETCH(int, mode);
    QFETCH(bool, folderWritable);
    QFETCH(QString, expected);
    RUN_IN_CHILD({QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"),
                  QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups")});
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString app = root.filePath("app");
    QVERIFY(QDir().mkpath(app));
    {
        QFile f(app + "/Horlane.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Position]\r\nTop=1\r\n");
    }
    QVERIFY(::chmod(QFile::encodeName(app + "/Horlane.ini"), mode_t(mode)) == 0);
    if (!folderWritable)
        QVERIFY(::chmod(QFile::encodeName(app), 0555) == 0);
    QCOMPARE(settingsFilePath(app + "/", root.filePath("config")), root.filePath(expected));
    // The folder is made writable again so the temporary folder and its file can be removed when
    // root goes out of scope.
    QVERIFY(::chmod(QFile::encodeName(app), 0755) == 0);
}

// A build folder holding horlane.html is its own data folder, while prefix/bin maps to
// prefix/share/horlane. The sound module is expected by a path without the .so suffix, beside the
// program in the build and under libexec when installed.
void TestPlatformServices::dataFilesBesideOrInstalled() {
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath("prefix/bin")));
    QVERIFY(QDir().mkpath(root.filePath("prefix/share/horlane")));
    QVERIFY(QDir().mkpath(root.filePath("build")));
    QFile help(root.filePath("build/horlane.html"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    QCOMPARE(DataDirectory(root.filePath("build/")), root.filePath("build/"));
    QCOMPARE(DataDirectory(root.filePath("prefix/bin/")), root.filePath("prefix/share/horlane/"));

    QVERIFY(QDir().mkpath(root.filePath("prefix/libexec/horlane")));
    for (const char *module :
         {"build/horlane-sound.so", "prefix/libexec/horlane/horlane-sound.so"}) {
        QFile f(root.filePath(module));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(soundModulePath(root.filePath("build/")), root.filePath("build/horlane-sound"));
    QCOMPARE(soundModulePath(root.filePath("prefix/bin/")),
             root.filePath("prefix/libexec/horlane/horlane-sound"));
}

// A stand-in xdg-open on PATH that notes its arguments, takes a moment, and ends with the
// given status ("" puts no xdg-open on PATH at all).
void TestPlatformServices::helpViewerReadsTheExitStatus_data() {
    QTest::addColumn<QString>("exitStatus");
    QTest::addColumn<bool>("opened");
    QTest::newRow("a viewer took it") << "0" << true;
    QTest::newRow("no method available") << "3" << false;
    QTest::newRow("the viewer failed") << "4" << false;
    QTest::newRow("no xdg-open") << "" << false;
}

// The script writes each argument on its own line to args, sleeps 0.3 s so its result can only
// come after open() returns, then exits with the row's status. The help path holds a space, so it
// must arrive as one argument.
void TestPlatformServices::helpViewerReadsTheExitStatus() {
    QFETCH(QString, exitStatus);
    QFETCH(bool, opened);
    QTemporaryDir bin;
    if (!exitStatus.isEmpty()) {
        QFile tool(bin.filePath("xdg-open"));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >'" + QFile::encodeName(bin.filePath("args")) +
                   "'\nsleep 0.3\nexit " + exitStatus.toLatin1() + "\n");
        tool.close();
        QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    // Without a stand-in, PATH holds only the empty folder, so no xdg-open is found.
    qputenv("PATH", exitStatus.isEmpty() ? QFile::encodeName(bin.path())
                                         : QFile::encodeName(bin.path()) + ':' + path);
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });

    std::optional<bool> answer;
    DesktopHelpViewer viewer;
    // The callback checks it is called no more than once.
    viewer.open(QStringLiteral("/help dir/horlane.html"), [&](bool ok) {
        QVERIFY(!answer);
        answer = ok;
    });
    // Nothing waits for xdg-open: the answer comes through the event loop.
    QVERIFY(!answer);
    // QTRY_VERIFY runs the event loop while it waits, and the QProcess signals that deliver the
    // answer need that loop.
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, opened);
    if (!exitStatus.isEmpty()) {
        QFile args(bin.filePath("args"));
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readAll(), QByteArray("/help dir/horlane.html\n"));
    }
}

// A core application is made without a GUI, giving QProcess and QTRY_VERIFY an event loop.
QTEST_GUILESS_MAIN(TestPlatformServices)
#include "tst_platformservices.moc"
