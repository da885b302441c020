#include "ChildRun.h"
#include "platform/LocalZoneWatch.h"
#include "platform/SystemClock.h"
#include "platform/TimerFdClockChanges.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace horlane::platform;
using namespace std::chrono;

namespace {

const QString kZoneinfo = QStringLiteral("/usr/share/zoneinfo/");

bool copyFile(const QString &from, const QString &to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

// Writes over the file itself, as `cat new > localtime` does.
bool overwrite(const QString &path, const QString &from) {
    QFile in(from);
    QFile out(path);
    return in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(in.readAll()) > 0;
}

bool link(const QString &target, const QString &at) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
}

bool renameOver(const QString &from, const QString &to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

minutes offsetNow(const IClock &clock) {
    const ClockReading r = clock.read();
    return duration_cast<minutes>(r.local.time_since_epoch() - r.utc.time_since_epoch());
}

bool mountOver(const QString &file, const QString &at) {
    return ::mount(QFile::encodeName(file).constData(), QFile::encodeName(at).constData(), nullptr,
                   MS_BIND, nullptr) == 0;
}

} // namespace

class TestLocalZone : public QObject {
    Q_OBJECT
private slots:
    void everyWayOfChangingTheZoneIsSeen_data();
    void everyWayOfChangingTheZoneIsSeen();
    void otherFilesAndQuietTimesSayNothing();
    void localTimeFollowsTheMachine_data();
    void localTimeFollowsTheMachine();
    void zoneFixedByTz();
};

enum class Change {
    LinkRenamedOver,   // timedatectl: a new link renamed over the old
    LinkRemadeInPlace, // rm, then ln -s
    FileRenamedOver,
    FileWrittenInPlace,
    TargetReplaced,    // a tzdata update replaces the zone file the link leads to
    MiddleLinkSwapped, // the link leads through another folder's link (a container's host /etc)
};

// Each way tools change the zone, on a zone file of the test's own: seen within a second.
void TestLocalZone::everyWayOfChangingTheZoneIsSeen_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("startsAsLink");
    QTest::newRow("link renamed over it") << Change::LinkRenamedOver << true;
    QTest::newRow("link removed and made again") << Change::LinkRemadeInPlace << true;
    QTest::newRow("file renamed over it") << Change::FileRenamedOver << false;
    QTest::newRow("file written in place") << Change::FileWrittenInPlace << false;
    QTest::newRow("the file the link leads to replaced") << Change::TargetReplaced << true;
    QTest::newRow("a link on the way swapped") << Change::MiddleLinkSwapped << true;
}

void TestLocalZone::everyWayOfChangingTheZoneIsSeen() {
    QFETCH(Change, change);
    QFETCH(bool, startsAsLink);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString etc = root.filePath("etc");
    const QString host = root.filePath("host");
    const QString zones = root.filePath("zoneinfo");
    for (const QString &d : {etc, host, zones})
        QVERIFY(QDir().mkpath(d));
    QVERIFY(copyFile(kZoneinfo + "Asia/Tokyo", zones + "/Tokyo"));
    QVERIFY(copyFile(kZoneinfo + "Asia/Kolkata", zones + "/Kolkata"));
    const QString localtime = etc + "/localtime";
    if (change == Change::MiddleLinkSwapped) {
        QVERIFY(link(zones + "/Tokyo", host + "/localtime"));
        QVERIFY(link("../host/localtime", localtime));
    } else if (startsAsLink) {
        QVERIFY(link("../zoneinfo/Tokyo", localtime));
    } else {
        QVERIFY(copyFile(zones + "/Tokyo", localtime));
    }
    // Files the C library reads are not ours here: only the signal is looked at.
    LocalZoneWatch watch(QFile::encodeName(localtime));
    QVERIFY(watch.isWatching());
    QSignalSpy changed(&watch, &LocalZoneWatch::zoneChanged);

    switch (change) {
    case Change::LinkRenamedOver:
        QVERIFY(link("../zoneinfo/Kolkata", etc + "/.#localtime"));
        QVERIFY(renameOver(etc + "/.#localtime", localtime));
        break;
    case Change::LinkRemadeInPlace:
        QVERIFY(QFile::remove(localtime));
        QVERIFY(link("../zoneinfo/Kolkata", localtime));
        break;
    case Change::FileRenamedOver:
        QVERIFY(copyFile(zones + "/Kolkata", etc + "/localtime.new"));
        QVERIFY(renameOver(etc + "/localtime.new", localtime));
        break;
    case Change::FileWrittenInPlace:
        QVERIFY(overwrite(localtime, zones + "/Kolkata"));
        break;
    case Change::TargetReplaced:
        QVERIFY(copyFile(zones + "/Kolkata", zones + "/Tokyo.dpkg-new"));
        QVERIFY(renameOver(zones + "/Tokyo.dpkg-new", zones + "/Tokyo"));
        break;
    case Change::MiddleLinkSwapped:
        QVERIFY(link(zones + "/Kolkata", host + "/localtime.new"));
        QVERIFY(renameOver(host + "/localtime.new", host + "/localtime"));
        break;
    }
    QVERIFY(changed.wait(1000));
    QCoreApplication::processEvents();
    const qsizetype seen = changed.size();
    QVERIFY(seen >= 1);

    // Still watched after the change: the next one is seen as well.
    QVERIFY(overwrite(localtime, kZoneinfo + "America/Phoenix"));
    QVERIFY(changed.wait(1000));
    QVERIFY(changed.size() > seen);
}

void TestLocalZone::otherFilesAndQuietTimesSayNothing() {
    QTemporaryDir root;
    const QString localtime = root.filePath("localtime");
    QVERIFY(copyFile(kZoneinfo + "Asia/Tokyo", localtime));
    LocalZoneWatch watch(QFile::encodeName(localtime));
    QSignalSpy changed(&watch, &LocalZoneWatch::zoneChanged);
    QFile other(root.filePath("resolv.conf"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("nameserver 127.0.0.1\n");
    other.close();
    QVERIFY(renameOver(root.filePath("resolv.conf"), root.filePath("hosts")));
    // Read, not changed.
    QFile zone(localtime);
    QVERIFY(zone.open(QIODevice::ReadOnly));
    zone.readAll();
    QVERIFY(!changed.wait(300));
    watch.check();
    QCOMPARE(changed.size(), 0);
}

enum class MachineChange { MountAnother, WriteMountedFile, Unmount };

// The real thing: the clock the program reads, in a mount namespace of the test's own where
// a zone file is mounted over /etc/localtime. The local time is in the new zone within a
// second of the change.
void TestLocalZone::localTimeFollowsTheMachine_data() {
    QTest::addColumn<MachineChange>("change");
    QTest::addColumn<int>("expectedOffset"); // minutes
    QTest::newRow("another zone mounted over it") << MachineChange::MountAnother << 5 * 60 + 30;
    QTest::newRow("the mounted file written") << MachineChange::WriteMountedFile << -7 * 60;
    QTest::newRow("unmounted again") << MachineChange::Unmount << 9 * 60;
}

void TestLocalZone::localTimeFollowsTheMachine() {
    QFETCH(MachineChange, change);
    QFETCH(int, expectedOffset);
    RUN_IN_CHILD(ChildRun::kPrivateMounts);
    ::unsetenv("TZ");
    QTemporaryDir dir;
    const QString tokyo = dir.filePath("tokyo");
    const QString kolkata = dir.filePath("kolkata");
    const QString mounted = dir.filePath("mounted");
    QVERIFY(copyFile(kZoneinfo + "Asia/Tokyo", tokyo));
    QVERIFY(copyFile(kZoneinfo + "Asia/Kolkata", kolkata));
    QVERIFY(copyFile(kZoneinfo + "Asia/Tokyo", mounted));
    // Its time of change well before now: the C library notices a file written in place by
    // its time, to the second.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(mounted).constData(), old, 0) == 0);
    QVERIFY2(mountOver(change == MachineChange::Unmount ? tokyo : mounted, "/etc/localtime"),
             std::strerror(errno));
    if (change == MachineChange::Unmount)
        QVERIFY(mountOver(kolkata, "/etc/localtime"));
    ::tzset();

    SystemClock clock;
    TimerFdClockChanges changes;
    QVERIFY(changes.followsZone());
    QSignalSpy zoneChanged(&changes, &IClockChanges::zoneChanged);
    const minutes before = offsetNow(clock);
    QCOMPARE(before.count(), change == MachineChange::Unmount ? 5 * 60 + 30 : 9 * 60);

    switch (change) {
    case MachineChange::MountAnother:
        QVERIFY(mountOver(kolkata, "/etc/localtime"));
        break;
    case MachineChange::WriteMountedFile:
        QVERIFY(overwrite(mounted, kZoneinfo + "America/Phoenix"));
        break;
    case MachineChange::Unmount:
        QVERIFY(::umount("/etc/localtime") == 0);
        break;
    }
    QVERIFY2(zoneChanged.wait(1000), "no word of the new zone within a second");
    QCOMPARE(offsetNow(clock).count(), expectedOffset);
}

// TZ set, even to the zone the machine has: the program's zone is fixed, nothing watched.
void TestLocalZone::zoneFixedByTz() {
    RUN_IN_CHILD(ChildRun::kPrivateMounts);
    QTemporaryDir dir;
    const QString kolkata = dir.filePath("kolkata");
    QVERIFY(copyFile(kZoneinfo + "Asia/Kolkata", kolkata));
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
    SystemClock clock;
    TimerFdClockChanges changes;
    QVERIFY(!changes.followsZone());
    QSignalSpy zoneChanged(&changes, &IClockChanges::zoneChanged);
    QVERIFY(mountOver(kolkata, "/etc/localtime"));
    QVERIFY(!zoneChanged.wait(300));
    QCOMPARE(offsetNow(clock).count(), 9 * 60);
}

QTEST_GUILESS_MAIN(TestLocalZone)
#include "tst_localzone.moc"
