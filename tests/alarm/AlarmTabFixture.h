#pragma once

#include "alarm/AlarmController.h"
#include "alarm/AlarmEditor.h"
#include "alarm/AlarmList.h"
#include "alarm/AlarmWatcher.h"
#include "alarm/SoundTab.h"
#include "shell/FrmOption.h"

#include "FakeClock.h"
#include "FakeClockChanges.h"
#include "FakeFileChooser.h"
#include "FakeMessageBoxes.h"
#include "FakeSoundPlayer.h"
#include "OptionControls.h"

#include <QTest>

#include <chrono>

// The options window with its alarm and sound tabs wired to fakes. The fake clock's local time
// is nine hours ahead of UTC; it starts at 2000/6/1 9:05:03 local.
struct AlarmTabFixture {
    FakeClock clock;
    FakeMessageBoxes boxes;
    FakeSoundPlayer sound;
    FakeFileChooser files;
    FakeClockChanges clockChanges;
    horlane::shell::FrmOption form;
    OptionControls ui{&form};
    horlane::alarm::SoundTab soundTab;
    horlane::alarm::AlarmController alarms;

    AlarmTabFixture()
        : clock(utcOf(2000, 6, 1, 9, 5, 3)), soundTab(form.soundPage(), &sound, &files, &boxes),
          alarms(form.alarmPage(), &soundTab, {&clock, &boxes, &sound, &clockChanges}) {
        ui.SSTab1->setCurrentIndex(1);
        form.show();
    }

    static std::chrono::sys_seconds utcOf(int y, unsigned mo, unsigned d, int h, int mi, int s) {
        using namespace std::chrono;
        return sys_days{year{y} / mo / d} + hours{h - 9} + minutes{mi} + seconds{s};
    }
    void setLocal(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
        clock.setUtc(utcOf(y, mo, d, h, mi, s));
    }
    // The watcher's timer firing at this local time on 2000/6/1.
    void tickAt(int h, int mi, int s = 0) {
        setLocal(2000, 6, 1, h, mi, s);
        alarms.watcher()->tick();
    }

    horlane::alarm::AlarmList &list() { return *alarms.list(); }
    QStringList rows() {
        QStringList out;
        for (int i = 0; i < list().count(); ++i)
            out << list().timeText(i) + " " + list().message(i);
        return out;
    }
    // Sets the five fields (each text runs its rule) and the message, then clicks Apply.
    void applyAlarm(const QStringList &fields, const QString &message) {
        QLineEdit *edits[] = {ui.txtYear, ui.txtMonth, ui.txtDate, ui.txtHour, ui.txtMinute};
        for (int i = 0; i < 5; ++i)
            edits[i]->setText(fields[i]);
        ui.txtMessage->setText(message);
        QTest::mouseClick(ui.cmdAlarmOk, Qt::LeftButton);
    }
    void selectRow(int row) { ui.lswAlarm->setCurrentItem(ui.lswAlarm->topLevelItem(row)); }
};
