#include "platform/AppPaths.h"
#include "platform/IInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace horlane::platform;

class TestPlatformServices : public QObject {
    Q_OBJECT
private slots:
    void secondLockIsRefused();
    void lockOfACrashedCopyIsTakenOver();
    void settingsBesideTheProgram_data();
    void settingsBesideTheProgram();
    void dataFilesBesideOrInstalled();
};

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
        f.write(QByteArray::number(4194304 + 7) + content.mid(content.indexOf('\n')));
    }
    LockFileInstanceLock next(path);
    QVERIFY(!next.anotherCopyRuns());
}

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
    QCOMPARE(settingsFilePath(app + "/", config), root.filePath(expected));
}

void TestPlatformServices::dataFilesBesideOrInstalled() {
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath("prefix/bin")));
    QVERIFY(QDir().mkpath(root.filePath("prefix/share/horlane")));
    QVERIFY(QDir().mkpath(root.filePath("build")));
    QFile help(root.filePath("build/horlane.html"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    QCOMPARE(DataDirectory(root.filePath("build/")), root.filePath("build/"));
    QCOMPARE(DataDirectory(root.filePath("prefix/bin/")), root.filePath("prefix/share/horlane/"));
}

QTEST_GUILESS_MAIN(TestPlatformServices)
#include "tst_platformservices.moc"
