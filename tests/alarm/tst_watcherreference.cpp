// The watcher against the plain one it replaces. The reference looks at the list every 500 ms
// while switched on, as the watcher was first built; the real watcher sleeps until the minute
// changes and is woken by its wake scheduler. Both run side by side on one fake clock, driven
// by random scripts: Apply for the present, past and future minutes, 削除 (also on the empty
// list), the clock set either way, the machine's zone changed, the machine asleep, alarm boxes
// held open for seconds or minutes. Both must show the same boxes in the same order, each within
// half a second of the reference's, and keep the same list.
//
// Time is simulated: the real watcher's QTimer never runs on its own; the script fires it when
// its interval is up, as the event loop would. Clock sets and sleeps move the wall clock and
// leave the timers' elapsed time alone, as on the machine. The machine's zone is never UTC's,
// and a zone change moves the local time without moving UTC. Half the scripts run where clock
// sets and wakes go unreported, so the watcher only finds them at its next capped sleep.
//
// HORLANE_TEST_RUNS=N runs N scripts (default 2000). HORLANE_TEST_SEED=S starts at
// seed S (default: a new seed every run, printed); a failure names its seed, and
// HORLANE_TEST_RUNS=1 HORLANE_TEST_SEED=<it> replays it with the whole script shown.
// Runs longer than five minutes need QTEST_FUNCTION_TIMEOUT (in ms) raised as well.

#include "OptionControls.h"
#include "alarm/AlarmController.h"
#include "alarm/AlarmDue.h"
#include "alarm/AlarmEditor.h"
#include "alarm/AlarmList.h"
#include "alarm/AlarmWatcher.h"
#include "alarm/SoundTab.h"
#include "clock/DateTime.h"
#include "shell/FrmOption.h"

#include "FakeClock.h"
#include "FakeClockChanges.h"
#include "FakeFileChooser.h"
#include "FakeMessageBoxes.h"
#include "FakeSoundPlayer.h"
#include "SeededRuns.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProperty>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <deque>
#include <optional>
#include <random>

using namespace horlane;

namespace {

using Ms = qint64;
using alarm::Minute;

constexpr Ms kSecond = 1000;
constexpr Ms kMinute = 60 * kSecond;
// The reference's beat.
constexpr Ms kBeat = 500;
// How far a box may come from the reference's.
constexpr Ms kTolerance = 500;
// The real watcher looks as soon as something changes, the reference at its next beat, up to
// 500 ms later. Where a minute ends between the two looks they rightly see different minutes,
// so the script keeps this far from the ends of minutes and from its previous step.
constexpr Ms kSettle = 600;
// Where clock moves go unreported, the real watcher finds one only at its next look, which
// comes at most kLongestBlindSleep later; boxes may come that much later, and the script keeps
// that far from the ends of minutes.
constexpr Ms kBlindSettle = 5600;

const QString kAlarmTitle = QString::fromUtf16(u"ひとことメッセージ");

Ms floorMod(Ms a, Ms b) {
    const Ms r = a % b;
    return r < 0 ? r + b : r;
}

Minute minuteAt(Ms wall) {
    return (wall - floorMod(wall, kMinute)) / kMinute;
}

bool nearMinuteEnd(Ms wall, Ms settle) {
    const Ms into = floorMod(wall, kMinute);
    return into < settle || into >= kMinute - settle;
}

clock::DateTime dateTimeOf(Minute m) {
    return clock::DateTime::fromSeconds(std::chrono::local_seconds{std::chrono::minutes{m}});
}

// The five field texts Clear would show at that minute.
QStringList fieldsFor(Minute m) {
    const clock::DateTime t = dateTimeOf(m);
    return {clock::formatDateTime(t, u"yyyy"), clock::formatDateTime(t, u"m"),
            clock::formatDateTime(t, u"d"), clock::formatDateTime(t, u"h"),
            clock::formatDateTime(t, u"n")};
}

QString timeTextFor(Minute m) {
    const QStringList f = fieldsFor(m);
    return f[0] + "/" + f[1] + "/" + f[2] + " " + f[3] + ":" + f[4];
}

QString wallText(Ms wall) {
    const clock::DateTime t = clock::DateTime::fromSeconds(
        std::chrono::local_seconds{std::chrono::seconds{(wall - floorMod(wall, 1000)) / 1000}});
    return clock::formatDateTime(t, u"yyyy/mm/dd hh:nn:ss") +
           QStringLiteral(".%1").arg(floorMod(wall, 1000), 3, 10, QLatin1Char('0'));
}

struct Entry {
    QString time;
    QString message;
    Minute minute = 0; // the reference's own note of the minute the entry was set for
    bool operator==(const Entry &o) const { return time == o.time && message == o.message; }
};

// The present minute as the alarm list writes times ("2000/6/5 7:5"), worked out here on its
// own from the calendar.
QString minuteText(Minute m) {
    using namespace std::chrono;
    const local_time<minutes> t{minutes{m}};
    const local_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<minutes> hms{t - day};
    return QStringLiteral("%1/%2/%3 %4:%5")
        .arg(int(ymd.year()))
        .arg(unsigned(ymd.month()))
        .arg(unsigned(ymd.day()))
        .arg(hms.hours().count())
        .arg(hms.minutes().count());
}

QString listText(const QList<Entry> &list) {
    QStringList out;
    for (const Entry &e : list)
        out << e.time + " " + e.message;
    return "[" + out.join(", ") + "]";
}

// The watcher as first built: while it is switched on a timer beats every 500 ms, and each beat
// compares the list with the present minute, firing at most one entry (with the rule for
// minutes that went by unseen). Beats that come while its box is open do nothing. It decides
// what is due by itself, not through the product's rule.
struct ReferenceWatcher {
    QList<Entry> list;
    bool on = false;
    Ms nextBeat = 0;
    Minute lastLooked = 0;
    std::optional<qsizetype> box; // which box of the run is open

    void switchOn(Minute now, Ms mono) {
        if (on) {
            // An entry just applied for the present minute rings even if this minute was
            // looked at already.
            lastLooked = std::min(lastLooked, now - 1);
            return;
        }
        on = true;
        lastLooked = now - 1;
        nextBeat = mono + kBeat;
    }
    void apply(const Entry &e, Minute now, Ms mono) {
        if (list.size() >= alarm::kMaxAlarms)
            return;
        list.append(e);
        switchOn(now, mono);
    }
    // One beat: the entry to fire, if any.
    std::optional<qsizetype> beat(Minute now) {
        nextBeat += kBeat;
        if (box)
            return std::nullopt;
        const QString present = minuteText(now);
        for (qsizetype i = 0; i < list.size(); ++i) {
            // The entry's text is the present minute's, character for character...
            if (list[i].time == present)
                return i;
            // ...or its minute went by since the last look that found nothing: the machine
            // slept, the clock jumped, or a box was held open.
            if (lastLooked < list[i].minute && list[i].minute < now)
                return i;
        }
        lastLooked = now;
        return std::nullopt;
    }
};

struct Action {
    enum Kind { Apply, Delete, SetClock, Sleep, SetZone } kind = Apply;
    Ms at = 0;              // planned, on the timers' clock; it waits while that is unsafe
    int minutesFromNow = 0; // Apply: the entry's minute against the present one
    int row = 0;            // Delete: the row selected, modulo the list's length
    bool yes = true;        // Delete: the answer to the question
    Ms by = 0;              // SetClock, Sleep, SetZone: how far the local clock moves
};

struct Box {
    QString text;
    Ms at; // on the timers' clock
};

// The options window with its alarm controller, on fakes. Building one costs far more than a
// script, so the scripts share it, each starting from what a fresh one holds.
struct Rig {
    FakeClock clock{{}, std::chrono::seconds{0}};
    FakeMessageBoxes boxes;
    FakeSoundPlayer sound;
    FakeFileChooser files;
    FakeClockChanges changes;
    shell::FrmOption form;
    OptionControls ui{&form};
    alarm::SoundTab soundTab{form.soundPage(), &sound, &files, &boxes};
    alarm::AlarmController alarms{form.alarmPage(), &soundTab, {&clock, &boxes, &sound, &changes}};
    const int freshInterval = ui.tmrAlarm->interval();

    void reset() {
        alarms.watcher()->switchOff();
        ui.tmrAlarm->setInterval(freshInterval);
        alarm::AlarmList &list = *alarms.list();
        while (list.count() > 0)
            list.remove(list.idOf(0));
        boxes.shown.clear();
        boxes.answers.clear();
        boxes.onShow = nullptr;
        sound.played.clear();
        changes.seesAll = true;
        ui.txtMessage->clear();
        // As the window's load does, with the clock as the script starts.
        alarms.editor()->showPresentMoment();
    }
};

// One script, run against both watchers.
class ScriptRun {
public:
    ScriptRun(Rig &rig, quint64 seed, bool tracing);
    ~ScriptRun() {
        // The boxes' callback points into this run.
        m_boxes.onShow = nullptr;
    }
    // Empty when both watchers agreed.
    QString run();
    QStringList trace() const { return m_trace; }
    qsizetype boxCount() const { return m_realBoxes.size(); }

private:
    static Ms startWall(std::mt19937_64 &rng, Ms settle);
    void makeScript();
    int pickMinutes();

    Ms wall() const { return m_mono + m_offset; }
    bool nearEnd(Ms w) const { return nearMinuteEnd(w, m_settle); }
    void syncClock();
    void note(const QString &what);
    void disturbed() { m_lastDisturbance = m_mono; }

    void runUntil(const Ms &until);
    std::optional<Ms> earliestFor(const Action &a) const;
    std::optional<Ms> pendingClose() const;
    void doAction(const Action &a);
    void fireRealTimer();
    void refBeat();
    void refClose();
    void realBoxShown();
    Ms closeTimeOf(qsizetype k);
    void keepClosesClear();

    QList<Entry> realList() const;
    QString compare() const;

    std::mt19937_64 m_rng;
    // Half the scripts run where clock sets and wakes go unreported.
    bool m_blind;
    Ms m_settle;
    Ms m_tolerance;
    bool m_tracing;
    QStringList m_trace;

    Ms m_mono = 0;
    Ms m_offset; // local wall time minus the timers' clock
    Ms m_zone;   // local wall time minus UTC: a zone change moves it, a clock set doesn't
    FakeClock &m_clock;
    FakeMessageBoxes &m_boxes;
    FakeSoundPlayer &m_sound;
    FakeClockChanges &m_changes;
    const OptionControls &m_ui;
    alarm::AlarmController &m_alarms;
    QPropertyNotifier m_timerWatch;
    std::optional<Ms> m_realDue;
    quint64 m_realArming = 0; // counts the timer's starts
    quint64 m_delivering = 0; // the start whose timeout is being delivered, 0 for none
    ReferenceWatcher m_ref;

    QList<Action> m_script;
    qsizetype m_next = 0;
    Ms m_lastDisturbance = -kBlindSettle;
    int m_messages = 0;
    QList<Ms> m_holds;
    std::deque<Ms> m_closeAt; // per box of the run, when the user closes it
    std::optional<qsizetype> m_realBox;
    QList<Box> m_realBoxes;
    QList<Box> m_refBoxes;
    qint64 m_steps = 0;
    QString m_stuck;
};

Ms ScriptRun::startWall(std::mt19937_64 &rng, Ms settle) {
    using namespace std::chrono;
    // Some moment in June 2000, to the millisecond.
    const Ms base =
        duration_cast<milliseconds>(local_days{year{2000} / 6 / 1}.time_since_epoch() + hours{9})
            .count();
    Ms start = base + Ms(rng() % (20ull * 24 * 3600 * 1000));
    // Saved entries are put back at once: not where a minute ends either.
    if (nearMinuteEnd(start, settle))
        start += 2 * settle;
    return start;
}

ScriptRun::ScriptRun(Rig &rig, quint64 seed, bool tracing)
    : m_rng(seed), m_blind(m_rng() % 2), m_settle(m_blind ? kBlindSettle : kSettle),
      m_tolerance(m_blind ? kBlindSettle : kTolerance), m_tracing(tracing),
      m_offset(startWall(m_rng, m_settle)), m_clock(rig.clock), m_boxes(rig.boxes),
      m_sound(rig.sound), m_changes(rig.changes), m_ui(rig.ui), m_alarms(rig.alarms) {
    // The machine's zone is never UTC's at the start, and some lie half or three quarters of an
    // hour from it.
    static constexpr int kZoneQuarters[] = {36, -20, 22, 51, -14, 4, -40, 23};
    m_zone = kZoneQuarters[m_rng() % std::size(kZoneQuarters)] * 15 * kMinute;
    syncClock();
    rig.reset();
    m_changes.seesAll = !m_blind;
    note(QStringLiteral("zone UTC%1%2 min, clock moves %3")
             .arg(m_zone < 0 ? "" : "+")
             .arg(m_zone / kMinute)
             .arg(m_blind ? "unreported" : "reported"));
    // Every start of the real watcher's timer, and every stop, as the event loop would see it.
    m_timerWatch = m_ui.tmrAlarm->bindableActive().addNotifier([this] {
        if (m_ui.tmrAlarm->isActive()) {
            ++m_realArming;
            m_realDue = m_mono + m_ui.tmrAlarm->interval();
        } else {
            m_realDue.reset();
        }
    });
    m_boxes.onShow = [this] { realBoxShown(); };
    makeScript();
}

int ScriptRun::pickMinutes() {
    const int r = int(m_rng() % 100);
    if (r < 40)
        return 0; // the present minute
    if (r < 55)
        return -1 - int(m_rng() % 5);
    if (r < 88)
        return 1 + int(m_rng() % 3);
    return 60 + int(m_rng() % 5000);
}

void ScriptRun::makeScript() {
    // Saved entries put back at start, before anything else.
    const int saved = m_rng() % 2 ? 0 : 1 + int(m_rng() % 3);
    for (int i = 0; i < saved; ++i) {
        Action a;
        a.kind = Action::Apply;
        a.at = -1; // at start
        a.minutesFromNow = pickMinutes();
        m_script << a;
    }
    const int count = 4 + int(m_rng() % 11);
    Ms at = 0;
    for (int i = 0; i < count; ++i) {
        const int g = int(m_rng() % 10);
        at += g < 4   ? 700 + Ms(m_rng() % 4300)
              : g < 8 ? 5000 + Ms(m_rng() % 35000)
                      : 40000 + Ms(m_rng() % 110000);
        Action a;
        a.at = at;
        const int k = int(m_rng() % 100);
        if (k < 45) {
            a.kind = Action::Apply;
            a.minutesFromNow = pickMinutes();
        } else if (k < 65) {
            a.kind = Action::Delete;
            a.row = int(m_rng() % 5);
            a.yes = m_rng() % 4 != 0;
        } else if (k < 75) {
            a.kind = Action::SetZone;
            // Zones lie whole hours apart, some half or three quarters of one.
            static constexpr int kQuarters[] = {4, 8, 36, 2, 3, 22, 4};
            a.by =
                (m_rng() % 2 ? 1 : -1) * kQuarters[m_rng() % std::size(kQuarters)] * 15 * kMinute;
        } else if (k < 88) {
            a.kind = Action::SetClock;
            const Ms size =
                m_rng() % 2 ? Ms(m_rng() % (3 * kMinute)) : Ms(m_rng() % (24 * 60 * kMinute));
            a.by = (m_rng() % 2 ? 1 : -1) * (kSecond + size);
        } else {
            a.kind = Action::Sleep;
            a.by = kMinute + Ms(m_rng() % (8 * 60 * kMinute));
        }
        m_script << a;
    }
    // How long the user leaves each box open.
    for (int i = 0; i < 40; ++i) {
        const int g = int(m_rng() % 100);
        m_holds << (g < 50   ? 300 + Ms(m_rng() % 4000)
                    : g < 85 ? 4000 + Ms(m_rng() % 46000)
                             : 50000 + Ms(m_rng() % 190000));
    }
}

void ScriptRun::syncClock() {
    const Ms w = wall();
    const Ms ms = floorMod(w, 1000);
    m_clock.setLocalOffset(std::chrono::seconds{m_zone / 1000});
    m_clock.setUtc(std::chrono::sys_seconds{std::chrono::seconds{(w - m_zone - ms) / 1000}});
    m_clock.setIntoSecond(std::chrono::milliseconds{ms});
}

void ScriptRun::note(const QString &what) {
    if (m_tracing)
        m_trace
            << QStringLiteral("%1 [%2 s] %3").arg(wallText(wall())).arg(m_mono / 1000.0).arg(what);
}

QList<Entry> ScriptRun::realList() const {
    QList<Entry> out;
    const alarm::AlarmList &l = *m_alarms.list();
    for (int i = 0; i < l.count(); ++i)
        out << Entry{l.timeText(i), l.message(i)};
    return out;
}

Ms ScriptRun::closeTimeOf(qsizetype k) {
    while (qsizetype(m_closeAt.size()) <= k) {
        // Whichever watcher shows the box first: the user closes it a while after the other
        // one has shown it too.
        const Ms hold = m_holds[qsizetype(m_closeAt.size()) % m_holds.size()];
        m_closeAt.push_back(m_mono + m_tolerance + hold);
        keepClosesClear();
    }
    return m_closeAt[size_t(k)];
}

// A box closing near the end of a minute would let the two watchers look at different minutes
// after it.
void ScriptRun::keepClosesClear() {
    for (Ms &c : m_closeAt) {
        if (c > m_mono && nearEnd(c + m_offset)) {
            const Ms into = floorMod(c + m_offset, kMinute);
            c += into < m_settle ? m_settle - into : kMinute - into + m_settle;
        }
    }
}

std::optional<Ms> ScriptRun::pendingClose() const {
    std::optional<Ms> c;
    for (const std::optional<qsizetype> &k : {m_realBox, m_ref.box}) {
        if (k && *k < qsizetype(m_closeAt.size()))
            c = std::min(c.value_or(m_closeAt[size_t(*k)]), m_closeAt[size_t(*k)]);
    }
    return c;
}

std::optional<Ms> ScriptRun::earliestFor(const Action &a) const {
    const bool click = a.kind == Action::Apply || a.kind == Action::Delete;
    // The alarm box is modal: the options window takes no click while one is open.
    if (click && (m_realBox || m_ref.box))
        return std::nullopt;
    Ms t = std::max({a.at, m_mono, m_lastDisturbance + m_settle});
    const Ms moves = click ? 0 : a.by;
    for (int guard = 0; nearEnd(t + m_offset) || nearEnd(t + m_offset + moves); ++guard) {
        if (guard > 600)
            return std::nullopt;
        t += 100;
    }
    // A clock move just before a box closes: wait for the close.
    if (!click) {
        const std::optional<Ms> c = pendingClose();
        if (c && *c < t + m_settle + 100)
            return std::nullopt;
    }
    return t;
}

void ScriptRun::runUntil(const Ms &until) {
    enum What { Nothing, RealTimer, RefBeat, RefClose, NextAction };
    while (m_mono < until && m_stuck.isEmpty()) {
        if (++m_steps > 2'000'000) {
            m_stuck = QStringLiteral("the script never ended");
            return;
        }
        Ms next = until;
        What what = Nothing;
        if (m_realDue && m_realArming != m_delivering && *m_realDue < next) {
            next = std::max(*m_realDue, m_mono);
            what = RealTimer;
        }
        if (m_ref.on && m_ref.nextBeat < next) {
            next = std::max(m_ref.nextBeat, m_mono);
            what = RefBeat;
        }
        if (m_ref.box && m_closeAt[size_t(*m_ref.box)] < next) {
            next = std::max(m_closeAt[size_t(*m_ref.box)], m_mono);
            what = RefClose;
        }
        if (m_next < m_script.size()) {
            const std::optional<Ms> t = earliestFor(m_script[m_next]);
            if (t && *t < next) {
                next = *t;
                what = NextAction;
            }
        }
        m_mono = next;
        syncClock();
        switch (what) {
        case Nothing:
            break;
        case RealTimer:
            fireRealTimer();
            break;
        case RefBeat:
            refBeat();
            break;
        case RefClose:
            refClose();
            break;
        case NextAction:
            doAction(m_script[m_next++]);
            break;
        }
    }
}

void ScriptRun::fireRealTimer() {
    QTimer *timer = m_ui.tmrAlarm;
    // A repeating timer is due again an interval later; one that fell behind, an interval
    // from now.
    Ms due = *m_realDue + timer->interval();
    if (due <= m_mono)
        due = m_mono + timer->interval();
    m_realDue = due;
    // As in the event loop, a timer is not fired again while its timeout is being handled.
    const quint64 outer = m_delivering;
    m_delivering = m_realArming;
    QTimerEvent ev(timer->timerId());
    QCoreApplication::sendEvent(timer, &ev);
    m_delivering = outer;
}

void ScriptRun::refBeat() {
    const std::optional<qsizetype> due = m_ref.beat(minuteAt(wall()));
    if (!due)
        return;
    const Entry &e = m_ref.list[*due];
    m_refBoxes << Box{alarm::alarmBoxText(e.time, e.message), m_mono};
    m_ref.box = m_refBoxes.size() - 1;
    closeTimeOf(*m_ref.box);
    note(QStringLiteral("reference shows %1").arg(e.message));
    disturbed();
}

void ScriptRun::refClose() {
    const qsizetype k = *m_ref.box;
    const QString text = m_refBoxes[k].text;
    m_ref.box.reset();
    for (qsizetype i = 0; i < m_ref.list.size(); ++i) {
        if (alarm::alarmBoxText(m_ref.list[i].time, m_ref.list[i].message) == text) {
            m_ref.list.removeAt(i);
            break;
        }
    }
    note(QStringLiteral("reference box %1 closed").arg(k + 1));
    disturbed();
}

void ScriptRun::realBoxShown() {
    const FakeMessageBoxes::Shown &shown = m_boxes.shown.last();
    if (shown.title != kAlarmTitle)
        return; // the editor's own boxes are answered at once
    m_realBoxes << Box{shown.text, m_mono};
    const qsizetype k = m_realBoxes.size() - 1;
    // Each box comes with the sound, started as it shows.
    if (m_sound.played.size() != m_realBoxes.size() ||
        m_sound.played.last() != m_ui.txtSound->text())
        m_stuck = QStringLiteral("box %1 came with %2 sounds played")
                      .arg(k + 1)
                      .arg(m_sound.played.size());
    m_realBox = k;
    closeTimeOf(k);
    note(QStringLiteral("watcher shows %1").arg(shown.text.section('\n', -1)));
    disturbed();
    // The box waits for the user; time goes on meanwhile.
    runUntil(m_closeAt[size_t(k)]);
    m_realBox.reset();
    note(QStringLiteral("watcher box %1 closed").arg(k + 1));
    disturbed();
}

void ScriptRun::doAction(const Action &a) {
    const Minute now = minuteAt(wall());
    if (a.kind == Action::Apply || a.kind == Action::Delete) {
        if (realList() != m_ref.list) {
            m_stuck = QStringLiteral("before a click the list holds %1, the reference's %2")
                          .arg(listText(realList()), listText(m_ref.list));
            return;
        }
    }
    switch (a.kind) {
    case Action::Apply: {
        const Minute m = now + a.minutesFromNow;
        const QStringList fields = fieldsFor(m);
        QLineEdit *edits[] = {m_ui.txtYear, m_ui.txtMonth, m_ui.txtDate, m_ui.txtHour,
                              m_ui.txtMinute};
        // Twice, as a user would: the day is checked against the month that stood before.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 5; ++i)
                edits[i]->setText(fields[i]);
        }
        const Entry e{timeTextFor(m), QStringLiteral("m%1").arg(++m_messages), m};
        if (e.time != minuteText(m))
            m_stuck = QStringLiteral("the editor writes %1 for %2").arg(e.time, minuteText(m));
        for (int i = 0; i < 5; ++i) {
            if (edits[i]->text() != fields[i])
                m_stuck = QStringLiteral("the fields do not take %1").arg(e.time);
        }
        m_ui.txtMessage->setText(e.message);
        note(QStringLiteral("Apply %1 %2 (%3)").arg(e.time, e.message).arg(a.minutesFromNow));
        m_ui.cmdAlarmOk->click();
        m_ref.apply(e, now, m_mono);
        break;
    }
    case Action::Delete: {
        const int count = m_alarms.list()->count();
        if (count > 0) {
            const int row = a.row % count;
            m_ui.lswAlarm->setCurrentItem(m_ui.lswAlarm->topLevelItem(row));
            m_boxes.answers = {a.yes ? platform::AnswerYes : platform::AnswerNo};
            note(QStringLiteral("Delete row %1, %2").arg(row + 1).arg(a.yes ? "yes" : "no"));
            if (a.yes)
                m_ref.list.removeAt(row);
        } else {
            note(QStringLiteral("Delete on the empty list"));
            m_ref.on = false;
        }
        m_ui.cmdDel->click();
        m_boxes.answers.clear();
        break;
    }
    case Action::SetClock:
    case Action::Sleep:
    case Action::SetZone: {
        static const char *kWhat[] = {"", "", "clock set by", "sleep", "zone moved by"};
        note(QStringLiteral("%1 %2 s").arg(kWhat[a.kind]).arg(a.by / 1000.0));
        m_offset += a.by;
        // A zone change leaves UTC alone; only the local time moves.
        if (a.kind == Action::SetZone)
            m_zone += a.by;
        syncClock();
        keepClosesClear();
        disturbed();
        if (a.kind == Action::SetZone)
            m_changes.zoneWasChanged();
        else if (!m_blind)
            m_changes.clockWasSet();
        break;
    }
    }
    disturbed();
}

QString ScriptRun::run() {
    // Saved entries first, then the script.
    alarm::AlarmSettings saved;
    while (m_next < m_script.size() && m_script[m_next].at < 0) {
        const Minute m = minuteAt(wall()) + m_script[m_next].minutesFromNow;
        const Entry e{timeTextFor(m), QStringLiteral("s%1").arg(++m_messages), m};
        saved.entries[saved.count++] = {e.time, e.message};
        m_ref.list << e;
        note(QStringLiteral("saved %1 %2").arg(e.time, e.message));
        ++m_next;
    }
    m_alarms.restore(saved);
    if (saved.count > 0)
        m_ref.switchOn(minuteAt(wall()), m_mono);
    disturbed();

    // The script, then time for the entries it set to come due, and for the boxes to close.
    while (m_next < m_script.size() && m_stuck.isEmpty()) {
        const Ms later = m_mono + kMinute;
        runUntil(later);
    }
    const Ms end = m_mono + 5 * kMinute;
    runUntil(end);
    while (m_stuck.isEmpty() && (m_realBox || m_ref.box)) {
        const Ms more = m_mono + kMinute;
        runUntil(more);
    }
    if (!m_stuck.isEmpty())
        return m_stuck;
    return compare();
}

QString ScriptRun::compare() const {
    const qsizetype n = std::min(m_realBoxes.size(), m_refBoxes.size());
    for (qsizetype i = 0; i < n; ++i) {
        const Box &real = m_realBoxes[i], &ref = m_refBoxes[i];
        if (real.text != ref.text)
            return QStringLiteral("box %1 reads %2, the reference's %3")
                .arg(i + 1)
                .arg(real.text.simplified(), ref.text.simplified());
        if (std::abs(real.at - ref.at) > m_tolerance)
            return QStringLiteral("box %1 (%2) came at %3 s, the reference's at %4 s")
                .arg(i + 1)
                .arg(real.text.simplified())
                .arg(real.at / 1000.0)
                .arg(ref.at / 1000.0);
    }
    if (m_realBoxes.size() != m_refBoxes.size())
        return QStringLiteral("%1 boxes, the reference %2: %3 more")
            .arg(m_realBoxes.size())
            .arg(m_refBoxes.size())
            .arg((m_realBoxes.size() > n ? m_realBoxes[n] : m_refBoxes[n]).text.simplified());
    if (realList() != m_ref.list)
        return QStringLiteral("at the end the list holds %1, the reference's %2")
            .arg(listText(realList()), listText(m_ref.list));
    return {};
}

} // namespace

class TestWatcherReference : public QObject {
    Q_OBJECT
private slots:
    void timerStartsAreSeen();
    void sameBoxesAsTheReference();
};

// The scripts see each start of the real timer through its active property, which tells of a
// restart as well (a stop, then a start).
void TestWatcherReference::timerStartsAreSeen() {
    QTimer timer;
    int starts = 0;
    QPropertyNotifier watch = timer.bindableActive().addNotifier([&] {
        if (timer.isActive())
            ++starts;
    });
    timer.start(500);
    timer.start(500);
    timer.start(60005);
    timer.stop();
    timer.start();
    QCOMPARE(starts, 4);
}

void TestWatcherReference::sameBoxesAsTheReference() {
    const SeededRuns run = seededRuns(2000);
    const quint64 seed = run.seed;
    const int scripts = run.runs;
    QElapsedTimer took;
    took.start();
    Rig rig;
    qint64 boxes = 0;
    for (int i = 0; i < scripts; ++i) {
        QString failure;
        {
            ScriptRun run(rig, seed + quint64(i), false);
            failure = run.run();
            boxes += run.boxCount();
        }
        if (!failure.isEmpty()) {
            ScriptRun again(rig, seed + quint64(i), true);
            again.run();
            for (const QString &line : again.trace())
                qInfo().noquote() << line;
            QFAIL(qPrintable(QStringLiteral("seed %1: %2").arg(seed + quint64(i)).arg(failure)));
        }
    }
    qInfo("%d scripts, %lld boxes, agreed; %lld ms", scripts, boxes, took.elapsed());
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    TestWatcherReference t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_watcherreference.moc"
