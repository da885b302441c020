#include "OptionControls.h"
#include "SeededRuns.h"
#include "clock/ClockController.h"
#include "clock/ClockWindowController.h"
#include "clock/DateTime.h"
#include "core/ClockApp.h"
#include "platform/TimerFdClockChanges.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"

#include "StartedClock.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <set>

using namespace horlane;
using namespace std::chrono;

namespace {

// 2000-06-01 00:05:03.250 UTC, 09:05:03.250 in the fake's local zone.
struct Fixture : StartedClock {
    explicit Fixture(const QByteArray &secondsFlag = "0",
                     platform::IClockChanges *changes = nullptr)
        : StartedClock(sys_days{year{2000} / 6 / 1} + minutes{5} + seconds{3}) {
        clock.setIntoSecond(milliseconds{250});
        writeSaved({.heightTwips = 1165,
                    .secondsFlag = QString::fromLatin1(secondsFlag),
                    .worldLabel = QStringLiteral("x"),
                    .dateHour = -3,
                    .dateMinute = -30,
                    .dls = true});
        core::Services s = services();
        if (changes)
            s.clockChanges = changes;
        start(s);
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

// A machine whose wall clock can be set and whose zone can change: machine time runs on (the
// timers' time), the wall clock is machine time plus whatever the sets added, local time is
// the wall clock plus the zone's offset. Every reading is counted: only the tick reads it, and
// a tick always restarts the clock window's timer.
class MachineClock final : public platform::IClock {
public:
    qint64 machineMs = 0;
    qint64 wallOffsetMs = 0; // wall clock minus machine time, in ms
    seconds localOffset{9 * 3600};
    mutable int reads = 0;

    qint64 wallMs(qint64 machine) const { return machine + wallOffsetMs; }
    static sys_seconds utcAt(qint64 wall) {
        return sys_seconds{seconds{wall >= 0 ? wall / 1000 : (wall - 999) / 1000}};
    }
    local_seconds localNow() const override {
        return local_seconds{utcNow().time_since_epoch() + localOffset};
    }
    sys_seconds utcNow() const override { return utcAt(wallMs(machineMs)); }
    platform::ClockReading read() const override {
        ++reads;
        const qint64 wall = wallMs(machineMs);
        return {localNow(), utcNow(),
                milliseconds{wall - utcAt(wall).time_since_epoch().count() * 1000}};
    }
};

// What the tick reads from the controls, as they stood from some moment on.
struct Controls {
    QString showSeconds;
    QString hourOffset;
    QString minuteOffset;
    int dlsState = 0;
    bool dlsEnabled = false;
};

// The clock tick done literally, every step through its texts: the pattern chosen from the
// flag, the UTC text without leading zeros read back, the daylight hour through the full
// pattern, the hour offset, the text read back, the minute offset.
std::pair<QString, QString> literalTick(local_seconds localNow, sys_seconds utcNow,
                                        const Controls &c) {
    using clock::DateTime;
    const QString pattern = c.showSeconds.toDouble() == 1.0 ? QStringLiteral("yyyy/mm/dd hh:nn:ss")
                                                            : QStringLiteral("yyyy/mm/dd hh:nn");
    const QString local = clock::formatDateTime(DateTime::fromSeconds(localNow), pattern);
    const DateTime u = DateTime::fromSeconds(utcNow);
    const QString utcText = QStringLiteral("%1/%2/%3 %4:%5:%6")
                                .arg(u.year)
                                .arg(u.month)
                                .arg(u.day)
                                .arg(u.hour)
                                .arg(u.minute)
                                .arg(u.second);
    DateTime base = *clock::parseDateTime(utcText);
    if (c.dlsState == 1 && c.dlsEnabled)
        base = *clock::parseDateTime(
            clock::formatDateTime(clock::addHours(base, 1), u"yyyy/mm/dd hh:nn:ss"));
    const QString step6 =
        clock::formatDateTime(clock::addHours(base, c.hourOffset.toInt()), pattern);
    const QString world = clock::formatDateTime(
        clock::addMinutes(*clock::parseDateTime(step6), c.minuteOffset.toInt()), pattern);
    return {local, world};
}

// The clock window's lines as a plain 150 ms tick shows them: at any instant, what the literal
// tick made at its last tick. A tick can fall anywhere in the 150 ms before an instant, so
// what such a clock may show at t is the literal tick's text of some moment in [t - 150, t].
class PlainTickReference {
public:
    static constexpr qint64 kInterval = 150;
    struct Since {
        qint64 machineMs;
        qint64 wallOffsetMs;
        seconds localOffset;
        Controls controls;
    };

    // From `machineMs` on (inclusive), the wall clock, the zone and the controls are these.
    void record(qint64 machineMs, qint64 wallOffsetMs, seconds localOffset, const Controls &c) {
        while (!m_history.empty() && m_history.back().machineMs == machineMs)
            m_history.pop_back();
        m_history.push_back({machineMs, wallOffsetMs, localOffset, c});
    }
    std::pair<QString, QString> textsAt(qint64 machineMs) const {
        const Since &s = stateAt(machineMs);
        const sys_seconds utc = MachineClock::utcAt(machineMs + s.wallOffsetMs);
        return literalTick(local_seconds{utc.time_since_epoch() + s.localOffset}, utc, s.controls);
    }
    // Every text the plain tick may show at `t`, whatever the phase of its ticks.
    std::set<std::pair<QString, QString>> mayShowAt(qint64 t) const {
        const qint64 from = std::max(t - kInterval, m_history.front().machineMs);
        std::set<qint64> moments{from, t};
        for (const Since &s : m_history) {
            if (s.machineMs > from && s.machineMs <= t)
                moments.insert({s.machineMs - 1, s.machineMs});
        }
        forEachTurn(from, t, [&moments](qint64 at) { moments.insert({at - 1, at}); });
        std::set<std::pair<QString, QString>> texts;
        for (qint64 m : moments) {
            if (m >= from && m <= t)
                texts.insert(textsAt(m));
        }
        return texts;
    }
    // How often the texts change in (from, to] as time runs on, not counting the changes made
    // at a recorded moment (a set of the clock, a zone, a click): the wake-ups the display needs.
    int changesBetween(qint64 from, qint64 to) const {
        int changes = 0;
        forEachTurn(from, to, [&](qint64 at) {
            if (textsAt(at - 1) != textsAt(at))
                ++changes;
        });
        return changes;
    }

private:
    // The turns of the wall clock's seconds in (from, to], each under the state it falls in.
    template <typename F> void forEachTurn(qint64 from, qint64 to, F f) const {
        for (qint64 m = from; m <= to;) {
            const auto next =
                std::upper_bound(m_history.begin(), m_history.end(), m,
                                 [](qint64 at, const Since &s) { return at < s.machineMs; });
            const Since &s = *std::prev(next);
            const qint64 wall = m + s.wallOffsetMs;
            const qint64 nextTurn = (wall >= 0 ? wall / 1000 + 1 : (wall + 1) / 1000) * 1000;
            const qint64 at = nextTurn - s.wallOffsetMs;
            if (next != m_history.end() && next->machineMs <= at) {
                m = next->machineMs; // the state changes first; its turns from there
                continue;
            }
            if (at > to)
                break;
            f(at);
            m = at;
        }
    }
    const Since &stateAt(qint64 machineMs) const {
        auto it = std::upper_bound(m_history.begin(), m_history.end(), machineMs,
                                   [](qint64 m, const Since &s) { return m < s.machineMs; });
        return *std::prev(it);
    }
    std::vector<Since> m_history;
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
    void sameTextsAsAPlainTick_randomScripts();
};

void TestClockSchedule::wakesWhenTheTextChanges_data() {
    QTest::addColumn<QByteArray>("flag");
    QTest::addColumn<int>("firstSleep");
    QTest::addColumn<QString>("localBefore");
    QTest::addColumn<QString>("localAfter");
    QTest::addColumn<QString>("worldAfter");

    QTest::newRow("seconds shown") << QByteArray("1") << 750 << "2000/06/01 09:05:03"
                                   << "2000/06/01 09:05:04"
                                   << "2000/05/31 20:35:04";
    QTest::newRow("seconds hidden") << QByteArray("0") << 56750 << "2000/06/01 09:05"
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

    // The timer comes due at the change: a new text, and the next change ahead.
    f.clock.advance(milliseconds{firstSleep + 250} / seconds{1} * seconds{1});
    f.clock.setIntoSecond(milliseconds{0});
    f.timeout();
    QCOMPARE(f.local(), localAfter);
    QCOMPARE(f.world(), worldAfter);
    QCOMPARE(f.timer()->interval(), flag == "1" ? 1000 : 60000);

    // Woken early by something else: nothing changes, and the timer keeps the same moment.
    f.clock.setIntoSecond(milliseconds{400});
    f.timeout();
    QCOMPARE(f.local(), localAfter);
    QCOMPARE(f.timer()->interval(), flag == "1" ? 600 : 59600);
    // Woken a hair before the change (a timer on a slewed clock): it sleeps the remainder.
    f.clock.setIntoSecond(milliseconds{999});
    if (flag != "1")
        f.clock.advance(seconds{59});
    f.timeout();
    QCOMPARE(f.local(), localAfter);
    QCOMPARE(f.timer()->interval(), 1);
}

void TestClockSchedule::secondsSwitch_showsAtOnceAndRetimes() {
    Fixture f("0");
    f.app->frmOption()->show();
    QTest::mouseClick(OptionControls(f.app->frmOption()).chkSecShow, Qt::LeftButton, {},
                      QPoint(5, 5));
    QCOMPARE(f.local(), QStringLiteral("2000/06/01 09:05:03"));
    QCOMPARE(f.world(), QStringLiteral("2000/05/31 20:35:03"));
    QCOMPARE(f.timer()->interval(), 750);
    QTest::mouseClick(OptionControls(f.app->frmOption()).chkSecShow, Qt::LeftButton, {},
                      QPoint(5, 5));
    QCOMPARE(f.local(), QStringLiteral("2000/06/01 09:05"));
    QCOMPARE(f.timer()->interval(), 56750);
}

void TestClockSchedule::daylightSwitch_showsAtOnce() {
    Fixture f("0");
    f.app->frmOption()->show();
    QCOMPARE(f.world(), QStringLiteral("2000/05/31 20:35"));
    QTest::mouseClick(OptionControls(f.app->frmOption()).chkDLS, Qt::LeftButton, {}, QPoint(5, 5));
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
    QCOMPARE(f.timer()->interval(), 56750);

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
    QCOMPARE(f.timer()->interval(), 56750);
    f.clock.advance(hours{3});
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (clock_settime(CLOCK_REALTIME, &now) != 0)
        QSKIP("the clock cannot be set here; needs CAP_SYS_TIME");
    QTRY_COMPARE_WITH_TIMEOUT(f.local(), QStringLiteral("2000/06/01 12:05"), 1000);
    QCOMPARE(f.world(), QStringLiteral("2000/05/31 23:35"));
}

// The clock wakes only when its text changes; a plain tick every 150 ms is what it replaces.
// Over random scripts (ends of minutes, days, months and years, wall-clock sets both ways,
// changes of the machine's zone, zone choices, the daylight and seconds switches), at every
// instant where either could change, the clock window shows what the plain tick could show at
// that instant, and its timer wakes no more often than the texts change.
void TestClockSchedule::sameTextsAsAPlainTick_randomScripts() {
    const SeededRuns run = seededRuns(15);
    const quint64 seed = run.seed;
    const int scripts = run.runs;
    QRandomGenerator rng = run.generator();
    QElapsedTimer took;
    took.start();
    qint64 instants = 0;

    for (int script = 0; script < scripts; ++script) {
        const QString where = QStringLiteral("seed %1, script %2").arg(seed).arg(script);
        auto pick = [&rng](std::initializer_list<int> l) {
            return *(l.begin() + rng.bounded(int(l.size())));
        };

        // The machine's zone, sometimes with the seconds of an old local mean time.
        auto zone = [&rng] {
            const int quarterHours = int(rng.bounded(-48, 57));
            return seconds{quarterHours * 900 +
                           (rng.bounded(4) == 0 ? int(rng.bounded(-59, 60)) : 0)};
        };
        MachineClock machine;
        machine.localOffset = zone();

        // Just before the end of a minute, day, month or year, in local time or in UTC.
        const int y = int(rng.bounded(1999, 2032));
        const int kind = int(rng.bounded(4));
        const int month = kind == 3 ? 12 : int(rng.bounded(1, 13));
        const year_month_day last = year{y} / month / std::chrono::last;
        const sys_days day =
            kind >= 2 ? sys_days{last} : sys_days{year{y} / month / int(rng.bounded(1, 29))};
        const seconds intoDay =
            kind == 0 ? seconds{int(rng.bounded(86400 / 60)) * 60 + 59} : seconds{86399};
        sys_seconds start = day + intoDay - seconds{int(rng.bounded(90))};
        if (rng.bounded(2))
            start -= machine.localOffset; // the turn falls in local time
        machine.wallOffsetMs = start.time_since_epoch().count() * 1000 + int(rng.bounded(1000));

        const bool withSeconds = rng.bounded(2);
        FakeServices fake(sys_seconds{});
        QFile f(fake.iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Position]\r\nTop=1500\r\nLeft=3000\r\nHeight=1165\r\nWidth=2700\r\n"
                "[BasicOption]\r\nchkTopMost=0\r\nSecShowSave=" +
                QByteArray(withSeconds ? "1" : "0") +
                "\r\n[AlarmOption]\r\nAlarmNum=0\r\n[WorldOption]\r\nSummer=" +
                QByteArray::number(rng.bounded(2)) +
                "\r\nWorldLabel=x\r\nDateHour=" + QByteArray::number(pick({-12, -3, 0, 5, 9, 13})) +
                "\r\nDateMinute=" + QByteArray::number(pick({-30, 0, 30, 45})) +
                "\r\nDLS=" + QByteArray(rng.bounded(2) ? "True" : "False") + "\r\n");
        f.close();
        core::Services services = fake.services();
        services.clock = &machine;
        core::ClockApp app(services);
        app.start();
        shell::FrmOption *option = app.frmOption();
        const OptionControls oc(option);
        QTimer *timer = app.frmMain()->tmrDateTime;
        option->show();

        auto controls = [&oc] {
            return Controls{oc.chkSecShow->checkState() == Qt::Checked ? QStringLiteral("1")
                                                                       : QStringLiteral("0"),
                            oc.lblAddHour->text(), oc.lblAddMinute->text(),
                            shell::checkState(oc.chkDLS), oc.chkDLS->isEnabled()};
        };
        PlainTickReference reference;
        reference.record(0, machine.wallOffsetMs, machine.localOffset, controls());

        // The clock window's timer: due its interval after the last tick restarted it.
        // Now and then it comes a few ms early, as one on a slewed wall clock may.
        qint64 restartedAt = 0;
        qint64 early = 0;
        int readsSeen = machine.reads;
        auto noteTicks = [&] {
            QVERIFY2(timer->isActive(), qPrintable(where));
            // A timer due at once would spin: the next change is always at least a ms ahead.
            QVERIFY2(timer->interval() > 0, qPrintable(where));
            if (machine.reads != readsSeen) {
                restartedAt = machine.machineMs;
                readsSeen = machine.reads;
                early = timer->interval() > 1 && rng.bounded(8) == 0
                            ? 1 + rng.bounded(std::min(timer->interval() - 1, 3))
                            : 0;
            }
        };
        auto check = [&](qint64 t, const char *when) {
            const std::pair<QString, QString> shown{app.frmMain()->lblDateShow->text(),
                                                    app.frmMain()->lblDateWorld->text()};
            const auto may = reference.mayShowAt(t);
            ++instants;
            // Due at each change itself, the clock is never behind the texts of the moment.
            const std::pair<QString, QString> now = reference.textsAt(t);
            if (shown != now) {
                QFAIL(qPrintable(QStringLiteral("%1, %2 ms, %3: shows %4 | %5, not yet %6 | %7")
                                     .arg(where)
                                     .arg(t)
                                     .arg(QLatin1String(when), shown.first, shown.second, now.first,
                                          now.second)));
            }
            if (!may.count(shown)) {
                QStringList could;
                for (const auto &[l, w] : may)
                    could << l + QStringLiteral(" | ") + w;
                QFAIL(
                    qPrintable(QStringLiteral("%1, %2 ms, %3: shows %4 | %5; a plain tick shows %6")
                                   .arg(where)
                                   .arg(t)
                                   .arg(QLatin1String(when), shown.first, shown.second,
                                        could.join(QStringLiteral(" or ")))));
            }
        };

        const qint64 length = 60'000 + rng.bounded(150'000);
        const qint64 phase = rng.bounded(PlainTickReference::kInterval);
        qint64 nextEvent = rng.bounded(20'000);
        qint64 nextGrid = phase;
        int wakeUps = 0;
        int events = 0;
        int earlyWakes = 0;
        check(0, "at start");
        while (machine.machineMs < length) {
            const qint64 due = restartedAt + timer->interval() - early;
            const qint64 next = std::min({due, nextEvent, nextGrid});
            if (next > machine.machineMs)
                check(next - 1, "before the next moment");
            machine.machineMs = next;
            if (next == due) {
                app.clock()->tick(); // the timer runs out
                ++wakeUps;
                earlyWakes += early > 0;
                noteTicks();
                check(next, "after the timer ran out");
            }
            if (next == nextEvent) {
                const char *what = "";
                switch (rng.bounded(6)) {
                case 0: { // the wall clock is set, either way, by up to days, in whole ms
                    const qint64 by = pick({1, 60, 3600, 86400, 86400 * 40}) * qint64(1000) *
                                          (rng.bounded(2) ? 1 : -1) * (1 + rng.bounded(3)) +
                                      rng.bounded(-999, 1000);
                    machine.wallOffsetMs += by;
                    fake.clockChanges.clockWasSet();
                    what = "after the clock was set";
                    break;
                }
                case 1: { // a world zone chosen from the list
                    QComboBox *cbo = oc.cboInternational;
                    const int i = int(rng.bounded(cbo->count()));
                    cbo->setCurrentIndex(i);
                    emit cbo->activated(i);
                    what = "after a zone was chosen";
                    break;
                }
                case 2:
                    QTest::mouseClick(oc.chkDLS, Qt::LeftButton, {}, QPoint(5, 5));
                    what = "after a click on the daylight switch";
                    break;
                case 3:
                    QTest::mouseClick(oc.chkSecShow, Qt::LeftButton, {}, QPoint(5, 5));
                    what = "after a click on the seconds switch";
                    break;
                case 4: // the machine wakes from sleep, the wall clock hours on
                    machine.wallOffsetMs +=
                        qint64(rng.bounded(1, 4 * 3600)) * 1000 + rng.bounded(1000);
                    fake.clockChanges.clockWasSet();
                    what = "after a sleep";
                    break;
                default: // the machine's zone changes: local time moves, UTC runs on
                    machine.localOffset = zone();
                    fake.clockChanges.zoneWasChanged();
                    what = "after the machine's zone changed";
                    break;
                }
                ++events;
                reference.record(next, machine.wallOffsetMs, machine.localOffset, controls());
                noteTicks();
                check(next, what);
                nextEvent = next + 1 + rng.bounded(30'000);
            }
            // Once all that falls due at this moment has run.
            if (next == nextGrid) {
                check(next, "on the plain tick's beat");
                nextGrid += PlainTickReference::kInterval;
            }
            if (QTest::currentTestFailed())
                return;
        }
        // Woken only when a text changes: once a second with the seconds shown, once a minute
        // of either line without, once after each event at most, and once more for each time
        // the timer came early.
        const int needed = reference.changesBetween(0, machine.machineMs) + events + earlyWakes;
        QVERIFY2(wakeUps <= needed, qPrintable(QStringLiteral("%1: woke %2 times in %3 ms, "
                                                              "the texts needed %4")
                                                   .arg(where)
                                                   .arg(wakeUps)
                                                   .arg(machine.machineMs)
                                                   .arg(needed)));
        app.exit();
    }
    qInfo("%lld instants compared in %lld ms", instants, took.elapsed());
}

QTEST_MAIN(TestClockSchedule)
#include "tst_clockschedule.moc"
