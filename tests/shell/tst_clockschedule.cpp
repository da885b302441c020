#include "clock/ClockController.h"
#include "clock/ClockWindowController.h"
#include "core/ClockApp.h"
#include "platform/TimerFdClockChanges.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"

#include "FakeServices.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

using namespace horlane;
using namespace std::chrono;

namespace {

// 2000-06-01 00:05:03.250 UTC, 09:05:03.250 in the fake's local zone.
struct Fixture : FakeServices {
    std::unique_ptr<core::ClockApp> app;

    explicit Fixture(const QByteArray &secondsFlag = "0",
                     platform::IClockChanges *changes = nullptr)
        : FakeServices(sys_days{year{2000} / 6 / 1} + minutes{5} + seconds{3}) {
        clock.setIntoSecond(milliseconds{250});
        QFile f(iniPath());
        if (f.open(QIODevice::WriteOnly))
            f.write("[Position]\r\nTop=1500\r\nLeft=3000\r\nHeight=1165\r\nWidth=2700\r\n"
                    "[BasicOption]\r\nchkTopMost=0\r\nSecShowSave=" +
                    secondsFlag +
                    "\r\n[AlarmOption]\r\nAlarmNum=0\r\n[WorldOption]\r\nSummer=0\r\n"
                    "WorldLabel=x\r\nDateHour=-3\r\nDateMinute=-30\r\nDLS=True\r\n");
        f.close();
        core::Services s = services();
        if (changes)
            s.clockChanges = changes;
        app = std::make_unique<core::ClockApp>(s);
        app->start();
    }
    QTimer *timer() const { return app->frmMain()->tmrDateTime; }
    QString local() const { return app->frmMain()->lblDateShow->text(); }
    QString world() const { return app->frmMain()->lblDateWorld->text(); }
    // The timer runs out: the tick it drives, as the event loop would run it.
    void timeout() {
        QVERIFY(timer()->isActive());
        app->clock()->tick();
    }
};

} // namespace

// The clock window's timer is due when the shown text changes, not on a fixed beat.
class TestClockSchedule : public QObject {
    Q_OBJECT
private slots:
    void wakesWhenTheTextChanges_data();
    void wakesWhenTheTextChanges();
    void secondsSwitch_showsAtOnceAndRetimes();
    void daylightSwitch_showsAtOnce();
    void clockSet_showsAtOnce();
    void blind_looksEveryFiveSeconds();
    void exit_stopsTheTimerForGood();
    void realClockSet_showsWithinASecond();
};

void TestClockSchedule::wakesWhenTheTextChanges_data() {
    QTest::addColumn<QByteArray>("flag");
    QTest::addColumn<int>("firstSleep");
    QTest::addColumn<QString>("localBefore");
    QTest::addColumn<QString>("localAfter");
    QTest::addColumn<QString>("worldAfter");

    QTest::newRow("seconds shown") << QByteArray("1") << 755 << "2000/06/01 09:05:03"
                                   << "2000/06/01 09:05:04"
                                   << "2000/05/31 20:35:04";
    QTest::newRow("seconds hidden") << QByteArray("0") << 56755 << "2000/06/01 09:05"
                                    << "2000/06/01 09:06"
                                    << "2000/05/31 20:36";
}

void TestClockSchedule::wakesWhenTheTextChanges() {
    QFETCH(QByteArray, flag);
    QFETCH(int, firstSleep);
    QFETCH(QString, localBefore);
    QFETCH(QString, localAfter);
    QFETCH(QString, worldAfter);

    Fixture f(flag);
    QVERIFY(f.timer()->isActive());
    QCOMPARE(f.timer()->interval(), firstSleep);
    QCOMPARE(f.local(), localBefore);

    // The timer comes due just after the change: a new text, and the next change ahead.
    f.clock.advance(milliseconds{firstSleep + 250} / seconds{1} * seconds{1});
    f.clock.setIntoSecond(milliseconds{5});
    f.timeout();
    QCOMPARE(f.local(), localAfter);
    QCOMPARE(f.world(), worldAfter);
    QCOMPARE(f.timer()->interval(), flag == "1" ? 1000 : 60000);

    // Woken early by something else: nothing changes, and the timer keeps the same moment.
    f.clock.setIntoSecond(milliseconds{400});
    f.timeout();
    QCOMPARE(f.local(), localAfter);
    QCOMPARE(f.timer()->interval(), flag == "1" ? 605 : 59605);
}

void TestClockSchedule::secondsSwitch_showsAtOnceAndRetimes() {
    Fixture f("0");
    f.app->frmOption()->show();
    QTest::mouseClick(f.app->frmOption()->chkSecShow, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.local(), QStringLiteral("2000/06/01 09:05:03"));
    QCOMPARE(f.world(), QStringLiteral("2000/05/31 20:35:03"));
    QCOMPARE(f.timer()->interval(), 755);
    QTest::mouseClick(f.app->frmOption()->chkSecShow, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.local(), QStringLiteral("2000/06/01 09:05"));
    QCOMPARE(f.timer()->interval(), 56755);
}

void TestClockSchedule::daylightSwitch_showsAtOnce() {
    Fixture f("0");
    f.app->frmOption()->show();
    QCOMPARE(f.world(), QStringLiteral("2000/05/31 20:35"));
    QTest::mouseClick(f.app->frmOption()->chkDLS, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.world(), QStringLiteral("2000/05/31 21:35"));
}

void TestClockSchedule::clockSet_showsAtOnce() {
    Fixture f("0");
    // Set back by an hour: the timer still waits for the old minute's end.
    f.clock.advance(-hours{1});
    QCOMPARE(f.local(), QStringLiteral("2000/06/01 09:05"));
    f.clockChanges.clockWasSet();
    QCOMPARE(f.local(), QStringLiteral("2000/06/01 08:05"));
    QCOMPARE(f.world(), QStringLiteral("2000/05/31 19:35"));
    QCOMPARE(f.timer()->interval(), 56755);

    // Only a running timer is woken: the tick stays stopped once the program is ending.
    f.app->frmMain()->tmrDateTime->stop();
    f.clock.advance(hours{1});
    f.clockChanges.clockWasSet();
    QCOMPARE(f.local(), QStringLiteral("2000/06/01 08:05"));
}

void TestClockSchedule::blind_looksEveryFiveSeconds() {
    Fixture f("0");
    f.clockChanges.seesAll = false;
    f.timeout();
    QCOMPARE(f.timer()->interval(), 5000);
    // A jump that nothing reported shows at the next look.
    f.clock.advance(hours{12});
    f.timeout();
    QCOMPARE(f.local(), QStringLiteral("2000/06/01 21:05"));
}

void TestClockSchedule::exit_stopsTheTimerForGood() {
    Fixture f("1");
    f.app->exit();
    QVERIFY(!f.timer()->isActive());
    // A zone choice ticks once more on its way; it must not start the timer again.
    f.app->clock()->chooseZone(QStringLiteral("(GMT+09:00) 東京、大阪、札幌"));
    QVERIFY(!f.timer()->isActive());
}

// The whole way from a real set of the wall clock to the window. Setting the clock needs
// CAP_SYS_TIME; it is set to what it reads, and the fake clock carries the visible jump.
void TestClockSchedule::realClockSet_showsWithinASecond() {
    platform::TimerFdClockChanges changes;
    QVERIFY(changes.seesEveryChange());
    Fixture f("0", &changes);
    QCOMPARE(f.timer()->interval(), 56755);
    f.clock.advance(hours{3});
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (clock_settime(CLOCK_REALTIME, &now) != 0)
        QSKIP("the clock cannot be set here; needs CAP_SYS_TIME");
    QTRY_COMPARE_WITH_TIMEOUT(f.local(), QStringLiteral("2000/06/01 12:05"), 1000);
    QCOMPARE(f.world(), QStringLiteral("2000/05/31 23:35"));
}

QTEST_MAIN(TestClockSchedule)
#include "tst_clockschedule.moc"
