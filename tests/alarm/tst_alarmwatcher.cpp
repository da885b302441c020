#include "AlarmTabFixture.h"

#include "platform/WakeScheduler.h"

#include <QApplication>

using namespace horlane;

class TestAlarmWatcher : public QObject {
    Q_OBJECT
private slots:
    void firesAtTheFirstTickOfItsMinuteOnly();
    void sameTimeTwice_secondFiresAfterTheFirstBox();
    void nothingFiresWhileABoxIsOpen();
    void firedEntryIsRemovedWhateverDeleteDidMeanwhile();
    void deleteWaitingWhileAnEntryFires_removesWhatWasSelected();
    void missedMinutes_fireLate_data();
    void missedMinutes_fireLate();
    void pastWhenApplied_neverFires();
    void clockSetBack_firesNothingTwice();
    void lastEntryFired_watcherStaysOnUntilDeleteFindsNothing();
    void wakesWhenTheMinuteChanges_orAtOnceAfterABoxOrAClockSet();
    void appliedForThePresentMinute_ringsWhateverTheWatcherDid_data();
    void appliedForThePresentMinute_ringsWhateverTheWatcherDid();
    void zoneChanged_looksAtOnce();
};

void TestAlarmWatcher::firesAtTheFirstTickOfItsMinuteOnly() {
    AlarmTabFixture f;
    f.ui.txtSound->setText("/sounds/bell.wav");
    f.applyAlarm({"2000", "6", "1", "9", "06"}, QString::fromUtf16(u"会議です"));
    f.tickAt(9, 5, 3);
    f.tickAt(9, 5, 59);
    QVERIFY(f.boxes.shown.isEmpty());
    QVERIFY(f.sound.played.isEmpty());

    f.boxes.onShow = [&] {
        // The sound was started before the box waits, and the entry is still listed.
        QCOMPARE(f.sound.played, QStringList{"/sounds/bell.wav"});
        QCOMPARE(f.list().count(), 1);
    };
    f.tickAt(9, 6, 0);
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].text, QString::fromUtf16(u"【2000/6/1 9:6】\r\n\r\n会議です"));
    QCOMPARE(f.boxes.shown[0].title, QString::fromUtf16(u"ひとことメッセージ"));
    QCOMPARE(f.boxes.shown[0].icon, platform::BoxIcon::None);
    QCOMPARE(f.boxes.shown[0].buttons, platform::BoxButtons::Ok);
    QCOMPARE(f.list().count(), 0);

    f.tickAt(9, 6, 0);
    f.tickAt(9, 7, 0);
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.sound.played.size(), 1);
}

void TestAlarmWatcher::sameTimeTwice_secondFiresAfterTheFirstBox() {
    AlarmTabFixture f;
    f.applyAlarm({"2000", "6", "1", "9", "6"}, "one");
    f.applyAlarm({"2000", "6", "1", "9", "6"}, "two");
    f.tickAt(9, 5, 30);
    // The first box is held open until the minute is over.
    f.boxes.onShow = [&] {
        if (f.boxes.shown.size() == 1)
            f.setLocal(2000, 6, 1, 9, 8, 10);
    };
    f.tickAt(9, 6, 0);
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.rows(), QStringList{"2000/6/1 9:6 two"});
    f.alarms.watcher()->tick();
    QCOMPARE(f.boxes.shown.size(), 2);
    QVERIFY(f.boxes.shown[1].text.endsWith("two"));
    QVERIFY(f.boxes.shown[1].text.startsWith(QString::fromUtf16(u"【2000/6/1 9:6】")));
    QCOMPARE(f.list().count(), 0);
}

void TestAlarmWatcher::nothingFiresWhileABoxIsOpen() {
    AlarmTabFixture f;
    f.applyAlarm({"2000", "6", "1", "9", "6"}, "one");
    f.applyAlarm({"2000", "6", "1", "9", "7"}, "two");
    int nested = 0;
    f.boxes.onShow = [&] {
        // Ticks come on while the box waits, over both entries' minutes.
        for (int s = 0; s < 200; s += 30) {
            f.tickAt(9, 6 + s / 60, s % 60);
            nested = std::max(nested, int(f.boxes.shown.size()));
        }
    };
    f.tickAt(9, 6, 0);
    QCOMPARE(nested, 1);
    QCOMPARE(f.rows(), QStringList{"2000/6/1 9:7 two"});
    f.boxes.onShow = nullptr;
    f.alarms.watcher()->tick();
    QCOMPARE(f.boxes.shown.size(), 2);
    QCOMPARE(f.list().count(), 0);
}

void TestAlarmWatcher::firedEntryIsRemovedWhateverDeleteDidMeanwhile() {
    AlarmTabFixture f;
    f.applyAlarm({"2000", "6", "1", "9", "30"}, "other");
    f.applyAlarm({"2000", "6", "1", "9", "6"}, "fires");
    f.applyAlarm({"2000", "6", "1", "9", "40"}, "stays");
    f.boxes.onShow = [&] {
        if (f.boxes.shown.size() != 1)
            return;
        // While the alarm box waits, the user deletes the entry above it.
        f.selectRow(0);
        QTest::mouseClick(f.ui.cmdDel, Qt::LeftButton);
    };
    f.boxes.answers = {platform::AnswerYes, platform::AnswerOk}; // the question returns first
    f.tickAt(9, 6, 0);
    QCOMPARE(f.boxes.shown.size(), 2);
    QCOMPARE(f.rows(), QStringList{"2000/6/1 9:40 stays"});
}

void TestAlarmWatcher::deleteWaitingWhileAnEntryFires_removesWhatWasSelected() {
    AlarmTabFixture f;
    f.applyAlarm({"2000", "6", "1", "9", "6"}, "fires");
    f.applyAlarm({"2000", "6", "1", "9", "30"}, "selected");
    f.applyAlarm({"2000", "6", "1", "9", "40"}, "stays");
    f.tickAt(9, 5, 59);
    f.boxes.onShow = [&] {
        // The question waits; meanwhile the entry above the selected one fires.
        if (f.boxes.shown.size() == 1)
            f.tickAt(9, 6, 0);
    };
    f.boxes.answers = {platform::AnswerOk, platform::AnswerYes}; // the alarm box returns first
    f.selectRow(1);
    QTest::mouseClick(f.ui.cmdDel, Qt::LeftButton);
    QCOMPARE(f.boxes.shown.size(), 2);
    QVERIFY(f.boxes.shown[1].text.endsWith("fires"));
    QCOMPARE(f.rows(), QStringList{"2000/6/1 9:40 stays"});
}

void TestAlarmWatcher::missedMinutes_fireLate_data() {
    QTest::addColumn<int>("wakeHour");
    QTest::addColumn<int>("wakeMinute");
    QTest::newRow("asleep over the minute") << 11 << 0;
    QTest::newRow("clock jumped a minute forward") << 9 << 7;
}

void TestAlarmWatcher::missedMinutes_fireLate() {
    QFETCH(int, wakeHour);
    QFETCH(int, wakeMinute);
    AlarmTabFixture f;
    f.applyAlarm({"2000", "6", "1", "9", "6"}, "one");
    f.applyAlarm({"2000", "6", "1", "9", "7"}, "two");
    f.applyAlarm({"2000", "6", "1", "12", "0"}, "later");
    f.tickAt(9, 5, 59);
    f.tickAt(wakeHour, wakeMinute, 2);
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].text, QString::fromUtf16(u"【2000/6/1 9:6】\r\n\r\none"));
    // One box at a time: the next missed one comes with the next tick.
    f.alarms.watcher()->tick();
    QCOMPARE(f.boxes.shown.size(), 2);
    QCOMPARE(f.boxes.shown[1].text, QString::fromUtf16(u"【2000/6/1 9:7】\r\n\r\ntwo"));
    f.alarms.watcher()->tick();
    QCOMPARE(f.boxes.shown.size(), 2);
    QCOMPARE(f.rows(), QStringList{"2000/6/1 12:0 later"});
}

void TestAlarmWatcher::pastWhenApplied_neverFires() {
    AlarmTabFixture f;
    f.applyAlarm({"2000", "6", "1", "9", "7"}, "future");
    f.tickAt(9, 5, 10);
    f.applyAlarm({"2000", "6", "1", "9", "4"}, "past");
    f.list().append("2000/4/31 0:0", "no such day");
    for (int s = 0; s < 180; s += 30)
        f.tickAt(9, 5 + s / 60, s % 60);
    QCOMPARE(f.boxes.shown.size(), 1);
    QVERIFY(f.boxes.shown[0].text.endsWith("future"));
    QCOMPARE(f.rows(), QStringList({"2000/6/1 9:4 past", "2000/4/31 0:0 no such day"}));
}

void TestAlarmWatcher::clockSetBack_firesNothingTwice() {
    AlarmTabFixture f;
    f.applyAlarm({"2000", "6", "1", "9", "6"}, "once");
    f.applyAlarm({"2000", "6", "1", "9", "8"}, "after");
    f.tickAt(9, 6, 0);
    f.tickAt(9, 7, 0);
    QCOMPARE(f.boxes.shown.size(), 1);
    // Set back by an hour, then forward over the same minutes again.
    f.tickAt(8, 7, 0);
    f.tickAt(8, 30, 0);
    QCOMPARE(f.boxes.shown.size(), 1);
    f.tickAt(9, 6, 0);
    QCOMPARE(f.boxes.shown.size(), 1);
    f.tickAt(9, 8, 0);
    QCOMPARE(f.boxes.shown.size(), 2);
    QVERIFY(f.boxes.shown[1].text.endsWith("after"));
}

void TestAlarmWatcher::lastEntryFired_watcherStaysOnUntilDeleteFindsNothing() {
    AlarmTabFixture f;
    f.applyAlarm({"2000", "6", "1", "9", "6"}, "last");
    QVERIFY(f.ui.tmrAlarm->isActive());
    // The first look comes at once.
    QCOMPARE(f.ui.tmrAlarm->interval(), int(platform::WakeScheduler::kLate.count()));
    f.tickAt(9, 6, 0);
    QCOMPARE(f.list().count(), 0);
    QVERIFY(f.ui.tmrAlarm->isActive());
    QTest::mouseClick(f.ui.cmdDel, Qt::LeftButton);
    QVERIFY(!f.ui.tmrAlarm->isActive());
}

// The watcher's decision changes only with the minute, so its timer sleeps until then; after a
// box, or when the clock is set, it looks again at once.
void TestAlarmWatcher::wakesWhenTheMinuteChanges_orAtOnceAfterABoxOrAClockSet() {
    AlarmTabFixture f;
    f.applyAlarm({"2000", "6", "1", "9", "6"}, "first");
    f.applyAlarm({"2000", "6", "1", "9", "30"}, "second");
    f.tickAt(9, 5, 3);
    QCOMPARE(f.ui.tmrAlarm->interval(), 57005); // to 9:06, a hair late
    f.tickAt(9, 6, 0);
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.ui.tmrAlarm->interval(), 5);
    f.tickAt(9, 6, 0);
    QCOMPARE(f.ui.tmrAlarm->interval(), 60005);

    // Set forward to the second entry's minute: it fires without waiting out the sleep.
    f.setLocal(2000, 6, 1, 9, 30, 10);
    f.clockChanges.clockWasSet();
    QCOMPARE(f.boxes.shown.size(), 2);
    QVERIFY(f.boxes.shown[1].text.endsWith("second"));
    QVERIFY(f.ui.tmrAlarm->isActive());

    // Where clock moves go unseen, it still looks every few seconds.
    f.clockChanges.seesAll = false;
    f.tickAt(9, 31, 0);
    QCOMPARE(f.ui.tmrAlarm->interval(), 5000);
}

namespace {
enum class Before { Off, OnAndLooked, SwitchedOffByDelete };
}
Q_DECLARE_METATYPE(Before)

// Whatever the watcher did before, an entry applied for the present minute rings at the next
// look, which comes at once, and even when that look falls in the next minute.
void TestAlarmWatcher::appliedForThePresentMinute_ringsWhateverTheWatcherDid_data() {
    QTest::addColumn<Before>("before");
    QTest::addColumn<int>("appliedAt"); // seconds after 9:05
    QTest::addColumn<int>("lookedAt");
    QTest::newRow("watcher off") << Before::Off << 10 << 10;
    QTest::newRow("watcher off, look in the next minute") << Before::Off << 59 << 60;
    QTest::newRow("watcher on, this minute looked at") << Before::OnAndLooked << 10 << 10;
    QTest::newRow("watcher on, look in the next minute") << Before::OnAndLooked << 59 << 60;
    QTest::newRow("switched off by delete after a long sleep")
        << Before::SwitchedOffByDelete << 20 << 20;
    QTest::newRow("switched off by delete, look in the next minute")
        << Before::SwitchedOffByDelete << 59 << 60;
}

void TestAlarmWatcher::appliedForThePresentMinute_ringsWhateverTheWatcherDid() {
    QFETCH(Before, before);
    QFETCH(int, appliedAt);
    QFETCH(int, lookedAt);
    AlarmTabFixture f;
    const auto alarmBoxes = [&] {
        QStringList texts;
        for (const FakeMessageBoxes::Shown &b : f.boxes.shown) {
            if (b.title == QString::fromUtf16(u"ひとことメッセージ"))
                texts << b.text;
        }
        return texts;
    };
    if (before == Before::OnAndLooked) {
        // A saved alarm far ahead keeps the watcher on from start; a look at 9:05 finds
        // nothing and sleeps until 9:06.
        alarm::AlarmSettings saved;
        saved.count = 1;
        saved.entries[0] = {"2099/1/1 0:0", "far"};
        f.alarms.restore(saved);
        f.tickAt(9, 5, 3);
        QCOMPARE(f.ui.tmrAlarm->interval(), 57005);
    } else if (before == Before::SwitchedOffByDelete) {
        f.applyAlarm({"2000", "6", "1", "9", "4"}, "past");
        f.tickAt(9, 5, 3);
        QCOMPARE(f.ui.tmrAlarm->interval(), 57005);
        f.selectRow(0);
        QTest::mouseClick(f.ui.cmdDel, Qt::LeftButton);
        QTest::mouseClick(f.ui.cmdDel, Qt::LeftButton);
        QVERIFY(!f.ui.tmrAlarm->isActive());
    }
    f.setLocal(2000, 6, 1, 9, 5, appliedAt);
    f.applyAlarm({"2000", "6", "1", "9", "5"}, "now");
    QVERIFY(f.ui.tmrAlarm->isActive());
    QCOMPARE(f.ui.tmrAlarm->interval(), int(platform::WakeScheduler::kLate.count()));
    QVERIFY(alarmBoxes().isEmpty());
    f.tickAt(9, 5 + lookedAt / 60, lookedAt % 60);
    QCOMPARE(alarmBoxes(), QStringList{QString::fromUtf16(u"【2000/6/1 9:5】\r\n\r\nnow")});
    QCOMPARE(f.rows(),
             before == Before::OnAndLooked ? QStringList{"2099/1/1 0:0 far"} : QStringList{});
}

// A new zone moves the local time but not the wall clock, so no clock move wakes the watcher.
void TestAlarmWatcher::zoneChanged_looksAtOnce() {
    AlarmTabFixture f;
    f.applyAlarm({"2000", "6", "1", "10", "5"}, "an hour on");
    f.tickAt(9, 5, 3);
    QCOMPARE(f.ui.tmrAlarm->interval(), 57005);
    f.clock.setLocalOffset(std::chrono::hours{10});
    f.clockChanges.zoneWasChanged();
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].text, QString::fromUtf16(u"【2000/6/1 10:5】\r\n\r\nan hour on"));
    // Switched off, a new zone shows nothing.
    f.applyAlarm({"2000", "6", "1", "11", "5"}, "later");
    f.selectRow(0);
    QTest::mouseClick(f.ui.cmdDel, Qt::LeftButton);
    QTest::mouseClick(f.ui.cmdDel, Qt::LeftButton);
    QVERIFY(!f.ui.tmrAlarm->isActive());
    f.clock.setLocalOffset(std::chrono::hours{11});
    f.clockChanges.zoneWasChanged();
    QCOMPARE(f.boxes.shown.size(), 3); // the question and the nothing-to-delete box only
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    TestAlarmWatcher t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_alarmwatcher.moc"
