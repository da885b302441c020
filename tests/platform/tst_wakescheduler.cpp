#include "platform/TimerFdClockChanges.h"
#include "platform/WakeScheduler.h"

#include "FakeClockChanges.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <ctime>

using namespace horlane::platform;
using namespace std::chrono;

namespace {

// Sets the wall clock to what it reads: no visible jump, but a set all the same. False (with
// errno) without the right to set the clock.
bool setClockToItself() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return clock_settime(CLOCK_REALTIME, &now) == 0;
}

} // namespace

class TestWakeScheduler : public QObject {
    Q_OBJECT
private slots:
    void sleepsUntilTheChange_data();
    void sleepsUntilTheChange();
    void wakeIn_retimesOnlyARunningTimer();
    void clockMoves_reachOnlyARunningTimer();
    void timerFd_inPlaceAndSeesEverything();
    void timerFd_clockSetIsSeen();
};

void TestWakeScheduler::sleepsUntilTheChange_data() {
    QTest::addColumn<bool>("seesAll");
    QTest::addColumn<int>("late");
    QTest::addColumn<int>("untilChange");
    QTest::addColumn<int>("sleep");

    QTest::newRow("next second") << true << 5 << 750 << 755;
    QTest::newRow("next minute") << true << 5 << 56750 << 56755;
    QTest::newRow("already due") << true << 5 << -20 << 5;
    QTest::newRow("blind, next second") << false << 5 << 750 << 755;
    QTest::newRow("blind, next minute") << false << 5 << 56750 << 5000;
    QTest::newRow("on the change, next second") << true << 0 << 750 << 750;
    QTest::newRow("on the change, the last ms") << true << 0 << 1 << 1;
    QTest::newRow("on the change, blind") << false << 0 << 56750 << 5000;
}

void TestWakeScheduler::sleepsUntilTheChange() {
    QFETCH(bool, seesAll);
    QFETCH(int, late);
    QFETCH(int, untilChange);
    QFETCH(int, sleep);

    QTimer timer;
    FakeClockChanges changes;
    changes.seesAll = seesAll;
    WakeScheduler wake(&timer, &changes, nullptr, milliseconds{late});
    QCOMPARE(timer.timerType(), Qt::PreciseTimer);
    timer.start(150);
    wake.wakeIn(milliseconds{untilChange});
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), sleep);
}

void TestWakeScheduler::wakeIn_retimesOnlyARunningTimer() {
    QTimer timer;
    timer.setInterval(500);
    FakeClockChanges changes;
    WakeScheduler wake(&timer, &changes);
    wake.wakeIn(seconds{1});
    QVERIFY(!timer.isActive());
    QCOMPARE(timer.interval(), 500);
    // Without a source of clock moves every sleep is a blind one.
    WakeScheduler blind(&timer, nullptr);
    timer.start();
    blind.wakeIn(minutes{1});
    QCOMPARE(timer.interval(), 5000);
}

void TestWakeScheduler::clockMoves_reachOnlyARunningTimer() {
    QTimer timer;
    FakeClockChanges changes;
    WakeScheduler wake(&timer, &changes);
    QSignalSpy moved(&wake, &WakeScheduler::clockMoved);
    changes.clockWasSet();
    QCOMPARE(moved.size(), 0);
    timer.start(60000);
    changes.clockWasSet();
    QCOMPARE(moved.size(), 1);
    timer.stop();
    changes.clockWasSet();
    QCOMPARE(moved.size(), 1);
}

void TestWakeScheduler::timerFd_inPlaceAndSeesEverything() {
    TimerFdClockChanges changes;
    QVERIFY(changes.isArmed());
    // Nothing replaces this test's clock functions.
    QVERIFY(!TimerFdClockChanges::clockFakedByPreload());
    QVERIFY(changes.seesEveryChange());
    // A far-off expiry: nothing to report while the clock just runs.
    QSignalSpy changed(&changes, &IClockChanges::changed);
    QVERIFY(!changed.wait(200));
}

// The kernel cancels the timer on any set of the wall clock; setting it needs CAP_SYS_TIME.
void TestWakeScheduler::timerFd_clockSetIsSeen() {
    TimerFdClockChanges changes;
    QSignalSpy changed(&changes, &IClockChanges::changed);
    if (!setClockToItself())
        QSKIP(qPrintable(QStringLiteral("the clock cannot be set here (%1); needs CAP_SYS_TIME")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));
    QVERIFY(changed.wait(1000));
    QCOMPARE(changed.size(), 1);
    // Armed again: the next set is seen as well.
    QVERIFY(changes.isArmed());
    QVERIFY(setClockToItself());
    QVERIFY(changed.wait(1000));
    QCOMPARE(changed.size(), 2);
}

QTEST_GUILESS_MAIN(TestWakeScheduler)
#include "tst_wakescheduler.moc"
