/*
 * Drives the clock program from start to exit through the StartedClock fixture. The fixture
 * supplies the ini file, a settable clock, the window manager, message boxes, the help viewer,
 * sound and the single-instance lock, and records what each is asked. Tests either start without a
 * file, which is a first run with the welcome dialog, or write restoringFile, whose keys are all
 * set and one of which can be replaced. They then click widgets or trigger menu items and check
 * the windows, the recorded boxes and help requests, and the bytes written back. Places and sizes
 * are kept in twips, 15 to a pixel on the fixture's 1024 by 768 screen.
 */
#include "clock/ClockController.h"
#include "clock/ClockWindowController.h"
#include "core/ClockApp.h"
#include "shell/FrmDialog.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"
#include "shell/TrayAdapter.h"
#include "skin/SkinController.h"

#include "StartedClock.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace horlane;
using namespace std::chrono;

namespace {

// 2000-06-01 00:05:03 UTC; the fake's local zone is nine hours ahead.
sys_seconds utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    // Adds the hours, minutes and seconds to the midnight that the year/month/day expression
    // names, giving seconds since the epoch in UTC.
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

// Every test starts the program at the same UTC instant, so the date labels are fixed: nine hours
// ahead, it reads 09:05:03 local.
struct Fixture : StartedClock {
    Fixture() : StartedClock(utc(2000, 6, 1, 0, 5, 3)) {}
};

// Returns a complete saved file with three alarms counted and a fourth pair stored past the count.
// Given a key, the value on that key's line is replaced by override; the key must appear at the
// start of a line.
QByteArray restoringFile(const QByteArray &override = {}, const QByteArray &key = {}) {
    QByteArray f =
        "[Position]\r\nTop=1500\r\nLeft=3000\r\nHeight=1165\r\nWidth=2700\r\n"
        "[BasicOption]\r\nchkTopMost=1\r\nUISet=\r\nSecShowSave=1\r\n"
        "SkinDummy0=Blue\r\nSkinDummy10=/nowhere/blue.jpg\r\n"
        "[AlarmOption]\r\nAlarmNum=3\r\nAlarmTime1=2000/6/1 9:10\r\nAlarmMessage1=one\r\n"
        "AlarmTime2=2000/6/2 9:10\r\nAlarmMessage2=two\r\n"
        "AlarmTime3=2000/6/3 9:10\r\nAlarmMessage3=three\r\n"
        "AlarmTime4=2000/6/4 9:10\r\nAlarmMessage4=four\r\n"
        "[SoundOption]\r\nSound=/usr/share/sounds/bell.wav\r\n"
        "[WorldOption]\r\nSummer=1\r\nWorldLabel=\x93\x8c\r\nDateHour=9\r\n"
        "DateMinute=0\r\nDLS=True\r\n";
    // An empty key returns the file unchanged.
    if (!key.isEmpty()) {
        // The search includes the newline before the key so only a key at the start of a line
        // matches; the +1 steps past that newline onto the key.
        const int at = f.indexOf("\n" + key + "=") + 1;
        // end is the line's CRLF, so the replaced span is the whole key=value text.
        const int end = f.indexOf("\r\n", at);
        f.replace(at, end - at, key + "=" + override);
    }
    return f;
}

} // namespace

// Each slot builds its own Fixture, so no state carries from one test to the next; each _data slot
// gives rows to the slot of the same name.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void firstRun_showsWelcomeThenCentredClock();
    void firstRun_exitWritesFirstRunValues();
    void welcomeOk_opensHelpOnlyWhenAsked_data();
    void welcomeOk_opensHelpOnlyWhenAsked();
    void welcomeEscape_bringsTheClockBack();
    void restoring_bringsBackEverySetting();
    void restoring_failingStepShowsWelcomeAndGoesOn_data();
    void restoring_failingStepShowsWelcomeAndGoesOn();
    void restoring_alarmCountOutsideRangeRestoresNone_data();
    void restoring_alarmCountOutsideRangeRestoresNone();
    void restoredAlarms_fireAtTheirMinuteWithoutApply();
    void secondCopy_isRefusedWithoutSaving();
    void exitWithWelcomeOpen_savesAndEnds();
    void displayLost_savesAsTheExitDoesOnce();
    void secondsSwitch_changesBothLines();
    void helpMissing_saysSoAndGoesOn();
    void helpWithoutViewer_saysSoWhenTheAnswerComes_data();
    void helpWithoutViewer_saysSoWhenTheAnswerComes();
    void restartKeepsHeightInTwips();
    void restartKeepsTheLargestPlaceAndSize();
};

// Without an ini file the start is a first run. settingsLoaded is false, the welcome dialog is
// shown and kept off the taskbar, and the clock stays hidden until OK.
void TestStartup::firstRun_showsWelcomeThenCentredClock() {
    Fixture f;
    QCOMPARE(f.start(), core::ClockApp::StartResult::Running);
    QVERIFY(!f.app->settingsLoaded());
    QVERIFY(f.app->frmDialog());
    QVERIFY(f.app->frmDialog()->isVisible());
    QVERIFY(f.windowManager.offTaskbar.contains(f.app->frmDialog()));
    QVERIFY(!f.main()->isVisible());

    QTest::mouseClick(f.app->frmDialog()->cmdOK, Qt::LeftButton);
    QVERIFY(f.main()->isVisible());
    // The dialog goes away only after the click has returned, so QTRY_VERIFY polls until it is
    // gone.
    QTRY_VERIFY(!f.app->frmDialog());
    // 2700 by 630 twips at 15 per pixel gives 180 by 42 pixels.
    QCOMPARE(f.main()->size(), QSize(180, 42));
    QCOMPARE(f.main()->heightTwips(), 630);
    QCOMPARE(f.main()->widthTwips(), 2700);
    // Centred on the screen in twips: (11520 - 630) / 2 = 5445 and (15360 - 2700) / 2 = 6330, the
    // values the exit test then finds in the file.
    QCOMPARE(f.main()->topTwips(), (768 * 15 - 630) / 2);
    QCOMPARE(f.main()->leftTwips(), (1024 * 15 - 2700) / 2);
    // Seconds are off on a first run and local time is UTC plus nine hours, so 00:05 UTC shows as
    // 09:05.
    QCOMPARE(f.main()->lblDateShow->text(), QStringLiteral("2000/06/01 09:05"));
    QCOMPARE(f.ui().txtSound->text(), QStringLiteral("C:\\WINDOWS\\MEDIA\\Notify.wav"));
    QCOMPARE(f.ui().lswAlarm->topLevelItemCount(), 0);
    QVERIFY(f.help.opened.isEmpty());
    QVERIFY(f.boxes.shown.isEmpty());
}

// Exiting after a first run writes the defaults plus the centred place; the bytes match those the
// codec test pins for the same values.
void TestStartup::firstRun_exitWritesFirstRunValues() {
    Fixture f;
    f.start();
    QTest::mouseClick(f.app->frmDialog()->cmdOK, Qt::LeftButton);
    f.main()->mnuExitItem->trigger();
    // The exit item ends the program exactly once and hides the clock.
    QCOMPARE(f.quits, 1);
    QVERIFY(!f.main()->isVisible());

    // Ten empty skin slots, each a name key and a path key: SkinDummy0=, SkinDummy10=, and so on.
    QByteArray skins;
    for (int i = 0; i < 10; ++i)
        skins += "SkinDummy" + QByteArray::number(i) + "=\r\nSkinDummy1" + QByteArray::number(i) +
                 "=\r\n";
    QCOMPARE(f.readIni(), "[Position]\r\nTop=5445\r\nLeft=6330\r\nHeight=630\r\nWidth=2700\r\n"
                          "[BasicOption]\r\nchkTopMost=0\r\nUISet=\r\nSecShowSave=0\r\n" +
                              skins +
                              "[AlarmOption]\r\nAlarmNum=0\r\n"
                              "[SoundOption]\r\nSound=C:\\WINDOWS\\MEDIA\\Notify.wav\r\n"
                              "[WorldOption]\r\nSummer=0\r\nWorldLabel=\r\nDateHour="
                              "0\r\nDateMinute=0\r\nDLS=True\r\n");

    // The next start finds the file: no welcome, the same place.
    Fixture again;
    // Here the window manager doesn't place windows, so the saved Top and Left come back
    // unchanged.
    again.windowManager.places = false;
    again.writeIni(f.readIni());
    again.start();
    // With a file present, no welcome appears and the clock is shown directly.
    QVERIFY(again.app->settingsLoaded());
    QVERIFY(!again.app->frmDialog());
    QVERIFY(again.main()->isVisible());
    QCOMPARE(again.main()->topTwips(), 5445);
    QCOMPARE(again.main()->leftTwips(), 6330);
}

void TestStartup::welcomeOk_opensHelpOnlyWhenAsked_data() {
    QTest::addColumn<bool>("checked");
    QTest::newRow("help asked") << true;
    QTest::newRow("help not asked") << false;
}

void TestStartup::welcomeOk_opensHelpOnlyWhenAsked() {
    QFETCH(bool, checked);
    Fixture f;
    // An empty help file is created first, because help opens only when the file exists (see
    // helpMissing_saysSoAndGoesOn).
    QFile help(f.dir.filePath("horlane.html"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    f.start();
    if (checked)
        QTest::mouseClick(f.app->frmDialog()->chkHelp, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.app->frmDialog()->chkHelp->isChecked(), checked);
    QTest::mouseClick(f.app->frmDialog()->cmdOK, Qt::LeftButton);
    // OK asks the viewer for the help file's path only when the box was ticked.
    QCOMPARE(f.help.opened, checked ? QStringList{f.dir.filePath("horlane.html")} : QStringList{});
    QVERIFY(f.main()->isVisible());
}

// Escape closes the welcome dialog as OK does: the clock comes back, and no help opens because the
// box was not ticked.
void TestStartup::welcomeEscape_bringsTheClockBack() {
    Fixture f;
    f.start();
    QTest::keyClick(f.app->frmDialog(), Qt::Key_Escape);
    QVERIFY(f.main()->isVisible());
    QTRY_VERIFY(!f.app->frmDialog());
    QVERIFY(f.help.opened.isEmpty());
}

// Restores each setting from a complete file and checks the widget each one drives.
void TestStartup::restoring_bringsBackEverySetting() {
    Fixture f;
    f.writeIni(restoringFile());
    f.start();
    QVERIFY(f.app->settingsLoaded());
    QVERIFY(!f.app->frmDialog());
    QVERIFY(f.main()->isVisible());
    QCOMPARE(f.main()->topTwips(), 1500);
    QCOMPARE(f.main()->leftTwips(), 3000);
    QCOMPARE(f.main()->heightTwips(), 1165);
    // 1500 and 3000 twips are 100 and 200 pixels; Height 1165 twips is 77.67 pixels and rounds to
    // 78.
    QCOMPARE(f.main()->pos(), QPoint(200, 100));
    QCOMPARE(f.main()->size(), QSize(180, 78));
    QVERIFY(f.ui().chkTopMost->isChecked());
    QVERIFY(f.windowManager.isKeptAbove(f.main()));
    QVERIFY(f.ui().chkSecShow->isChecked());
    // SecShowSave=1 is kept as the text 1.
    QCOMPARE(f.app->clock()->showSeconds(), QStringLiteral("1"));
    // The skin list gets slot 0's name, but UISet is empty, so no entry is selected. The slot's
    // path stays in the table although no file exists there.
    QCOMPARE(f.ui().cboUI->count(), 1);
    QCOMPARE(f.ui().cboUI->itemText(0), QStringLiteral("Blue"));
    QCOMPARE(f.ui().cboUI->currentIndex(), -1);
    QCOMPARE(f.app->skins()->table()[0].path, QStringLiteral("/nowhere/blue.jpg"));
    // AlarmNum=3 restores three alarms and leaves out the fourth stored pair; the alarm timer runs
    // because there are alarms.
    QCOMPARE(f.ui().lswAlarm->topLevelItemCount(), 3);
    QCOMPARE(f.ui().lswAlarm->topLevelItem(2)->text(0), QStringLiteral("2000/6/3 9:10"));
    QCOMPARE(f.ui().lswAlarm->topLevelItem(2)->text(1), QStringLiteral("three"));
    QVERIFY(f.ui().tmrAlarm->isActive());
    QCOMPARE(f.ui().txtSound->text(), QStringLiteral("/usr/share/sounds/bell.wav"));
    QVERIFY(f.ui().chkDLS->isChecked());
    QVERIFY(f.ui().chkDLS->isEnabled());
    QCOMPARE(f.main()->lblWhereElse->text(), QStringLiteral("東"));
    QCOMPARE(f.ui().lblAddHour->text(), QStringLiteral("9"));
    QCOMPARE(f.ui().lblAddMinute->text(), QStringLiteral("0"));

    // One tick moves the date line to the format with seconds, as SecShowSave asks.
    f.app->clock()->tick();
    QCOMPARE(f.main()->lblDateShow->text(), QStringLiteral("2000/06/01 09:05:03"));
    // UTC 00:05:03, one hour of daylight saving, nine hours east.
    QCOMPARE(f.main()->lblDateWorld->text(), QStringLiteral("2000/06/01 10:05:03"));
}

// Each row breaks one restore step. 7 and 5 load through the codec without failing; they fail when
// restored into their checkboxes, since a Qt check state is only 0, 1 or 2. The missing picture
// fails when the skin is applied.
void TestStartup::restoring_failingStepShowsWelcomeAndGoesOn_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("top not a number") << QByteArray("Top") << QByteArray("abc");
    QTest::newRow("check state the box can't take") << QByteArray("chkTopMost") << QByteArray("7");
    QTest::newRow("seconds flag the box can't take")
        << QByteArray("SecShowSave") << QByteArray("5");
    QTest::newRow("skin picture missing") << QByteArray("UISet") << QByteArray("/nowhere/gone.jpg");
    QTest::newRow("DLS empty") << QByteArray("DLS") << QByteArray("");
}

void TestStartup::restoring_failingStepShowsWelcomeAndGoesOn() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    Fixture f;
    f.writeIni(restoringFile(value, key));
    f.start();
    // Any failing step leaves settingsLoaded false and shows the welcome dialog instead of the
    // clock.
    QVERIFY(!f.app->settingsLoaded());
    QVERIFY(f.app->frmDialog() && f.app->frmDialog()->isVisible());
    QVERIFY(!f.main()->isVisible());
    // Steps after the failing one still ran.
    QCOMPARE(f.ui().lswAlarm->topLevelItemCount(), 3);
    QCOMPARE(f.ui().txtSound->text(), QStringLiteral("/usr/share/sounds/bell.wav"));
    QCOMPARE(f.ui().lblAddHour->text(), QStringLiteral("9"));
    QCOMPARE(f.main()->leftTwips(), 3000);
    // Each failing step keeps the value it read: Top stays 0, the skin path and the seconds text
    // keep the rejected values, and a failed DLS disables its box.
    if (key == "Top")
        QCOMPARE(f.main()->topTwips(), 0);
    if (key == "UISet")
        QCOMPARE(f.app->skins()->currentPath(), QString::fromUtf8(value));
    if (key == "SecShowSave")
        QCOMPARE(f.app->clock()->showSeconds(), QStringLiteral("5"));
    if (key == "DLS")
        QVERIFY(!f.ui().chkDLS->isEnabled());
    // The dialog's close brings the clock back.
    f.app->frmDialog()->close();
    QVERIFY(f.main()->isVisible());
}

void TestStartup::restoring_alarmCountOutsideRangeRestoresNone_data() {
    QTest::addColumn<QByteArray>("count");
    QTest::newRow("0") << QByteArray("0");
    QTest::newRow("6") << QByteArray("6");
    QTest::newRow("-1") << QByteArray("-1");
}

// Counts of 0, 6 and -1 restore no alarms and leave the alarm timer stopped, yet they are no
// failed step: settingsLoaded stays true.
void TestStartup::restoring_alarmCountOutsideRangeRestoresNone() {
    QFETCH(QByteArray, count);
    Fixture f;
    f.writeIni(restoringFile(count, "AlarmNum"));
    f.start();
    QCOMPARE(f.ui().lswAlarm->topLevelItemCount(), 0);
    QVERIFY(!f.ui().tmrAlarm->isActive());
    QVERIFY(f.app->settingsLoaded());
}

void TestStartup::restoredAlarms_fireAtTheirMinuteWithoutApply() {
    Fixture f;
    f.writeIni(restoringFile());
    f.start();
    // 09:10 local, the first saved alarm's minute; the watcher's own timer finds it.
    f.clock.setUtc(utc(2000, 6, 1, 0, 10, 0));
    // QTRY_COMPARE runs the event loop while it waits, which lets the alarm timer fire.
    QTRY_COMPARE(f.boxes.shown.size(), 1);
    // The box shows the alarm's time in brackets, a blank line, then its message.
    QCOMPARE(f.boxes.shown[0].text, QString::fromUtf16(u"【2000/6/1 9:10】\r\n\r\none"));
    QCOMPARE(f.boxes.shown[0].title, QString::fromUtf16(u"ひとことメッセージ"));
    QCOMPARE(f.sound.played, QStringList{"/usr/share/sounds/bell.wav"});
    // The fired alarm is removed, which leaves two.
    QCOMPARE(f.ui().lswAlarm->topLevelItemCount(), 2);
    // Starting never asked for a sound device: that waits for the sound tab.
    QCOMPARE(f.sound.deviceChecks, 0);
    f.main()->mnuExitItem->trigger();
    // The exit saves the shorter list numbered from 1 again, so the former second alarm is now
    // AlarmTime1.
    QVERIFY(f.readIni().contains("AlarmNum=2\r\nAlarmTime1=2000/6/2 9:10\r\n"));
}

// When the lock reports another copy running, start returns Refused. It shows one exclamation box
// with an OK button and adds no tray icon.
void TestStartup::secondCopy_isRefusedWithoutSaving() {
    Fixture f;
    f.writeIni(restoringFile());
    f.lock.another = true;
    QCOMPARE(f.start(), core::ClockApp::StartResult::Refused);
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].text,
             QStringLiteral("【二重起動の防止】\r\n\r\nHorlane は既に起動されています。"));
    QCOMPARE(f.boxes.shown[0].title, QStringLiteral("Horlane"));
    QCOMPARE(f.boxes.shown[0].icon, platform::BoxIcon::Exclamation);
    QCOMPARE(f.boxes.shown[0].buttons, platform::BoxButtons::Ok);
    QVERIFY(!f.app->tray()->isAdded());
    // reset destroys the app, so any save made on destruction would show up in the file; the file
    // stays byte for byte as written.
    f.app.reset();
    QCOMPARE(f.readIni(), restoringFile());
}

// With Top failing, the welcome dialog is open. The exit still ends the program once and saves,
// writing Top as the 0 it was restored to and the alarms as they were read.
void TestStartup::exitWithWelcomeOpen_savesAndEnds() {
    Fixture f;
    f.writeIni(restoringFile("abc", "Top"));
    f.start();
    QVERIFY(f.app->frmDialog());
    f.main()->mnuExitItem->trigger();
    QCOMPARE(f.quits, 1);
    QVERIFY(f.readIni().contains("\r\nTop=0\r\n"));
    QVERIFY(f.readIni().contains("AlarmTime3=2000/6/3 9:10"));
    QVERIFY(!f.main()->isVisible());
}

void TestStartup::displayLost_savesAsTheExitDoesOnce() {
    // The same changes twice: one run ends through the exit item, the other loses its display.
    const QByteArray other = "[Position]\r\nTop=1\r\n";
    QByteArray exited;
    {
        // This fixture is destroyed at the closing brace, before the second run begins.
        Fixture f;
        f.writeIni(restoringFile());
        f.start();
        // Both clicks untick boxes that the file had restored as ticked.
        QTest::mouseClick(f.ui().chkSecShow, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(f.ui().chkTopMost, Qt::LeftButton, {}, QPoint(5, 5));
        f.main()->mnuExitItem->trigger();
        // What the exit wrote is kept to compare with the second run.
        exited = f.readIni();
        // The exit has saved: losing the display on the way out writes nothing more.
        f.writeIni(other);
        f.app->saveWithoutDisplay();
        QCOMPARE(f.readIni(), other);
    }
    QVERIFY(exited.contains("\r\nSecShowSave=0\r\n"));
    QVERIFY(exited.contains("\r\nchkTopMost=0\r\n"));

    Fixture f;
    f.writeIni(restoringFile());
    f.start();
    QTest::mouseClick(f.ui().chkSecShow, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(f.ui().chkTopMost, Qt::LeftButton, {}, QPoint(5, 5));
    // Unticking writes nothing to disk; only a save does.
    QCOMPARE(f.readIni(), restoringFile());
    // saveWithoutDisplay writes the same bytes as the exit item.
    f.app->saveWithoutDisplay();
    QCOMPARE(f.readIni(), exited);
    // No window is touched and the loop is not ended: Qt ends the program.
    QVERIFY(f.main()->isVisible());
    QCOMPARE(f.quits, 0);
    // A second call after a save writes nothing, just as after the exit.
    f.writeIni(other);
    f.app->saveWithoutDisplay();
    QCOMPARE(f.readIni(), other);
}

// Unticking the seconds box moves both the local line and the world line to minutes at the next
// tick.
void TestStartup::secondsSwitch_changesBothLines() {
    Fixture f;
    f.writeIni(restoringFile());
    f.start();
    QCOMPARE(f.main()->lblDateShow->text(), QStringLiteral("2000/06/01 09:05:03"));
    QTest::mouseClick(f.ui().chkSecShow, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.app->clock()->showSeconds(), QStringLiteral("0"));
    // One minute later it is 09:06 local and 10:06 in the world zone, which adds the daylight
    // hour.
    f.clock.advance(seconds{60});
    f.app->clock()->tick();
    QCOMPARE(f.main()->lblDateShow->text(), QStringLiteral("2000/06/01 09:06"));
    QCOMPARE(f.main()->lblDateWorld->text(), QStringLiteral("2000/06/01 10:06"));
}

// No help file is created, so the help item asks no viewer; it shows a box naming the path it
// looked for, and the clock stays.
void TestStartup::helpMissing_saysSoAndGoesOn() {
    Fixture f;
    f.writeIni(restoringFile());
    f.start();
    f.main()->mnuHelpItem->trigger();
    QVERIFY(f.help.opened.isEmpty());
    QCOMPARE(f.boxes.shown.size(), 1);
    QVERIFY(f.boxes.shown[0].text.contains(f.dir.filePath("horlane.html")));
    QVERIFY(f.main()->isVisible());
}

void TestStartup::helpWithoutViewer_saysSoWhenTheAnswerComes_data() {
    QTest::addColumn<bool>("fromWelcome"); // else from the clock window's menu
    QTest::addColumn<bool>("opened");      // the viewer's answer
    QTest::addColumn<bool>("exitFirst");   // the program ends before the answer
    QTest::newRow("menu, no viewer") << false << false << false;
    QTest::newRow("menu, a viewer") << false << true << false;
    QTest::newRow("welcome, no viewer") << true << false << false;
    QTest::newRow("ended before the answer") << false << false << true;
}

// The viewer answers later, when f.help.finish delivers its result; only a failed open brings a
// box.
void TestStartup::helpWithoutViewer_saysSoWhenTheAnswerComes() {
    QFETCH(bool, fromWelcome);
    QFETCH(bool, opened);
    QFETCH(bool, exitFirst);
    Fixture f;
    const QString path = f.dir.filePath("horlane.html");
    QFile help(path);
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    // The welcome route needs a first run, so no file is written on it.
    if (fromWelcome) {
        f.start();
        QTest::mouseClick(f.app->frmDialog()->chkHelp, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(f.app->frmDialog()->cmdOK, Qt::LeftButton);
        // The dialog that asked is gone before the viewer answers.
        QTRY_VERIFY(!f.app->frmDialog());
    } else {
        f.writeIni(restoringFile());
        f.start();
        f.main()->mnuHelpItem->trigger();
    }
    QCOMPARE(f.help.opened, QStringList{path});
    // Nothing is shown before the answer arrives.
    QVERIFY(f.boxes.shown.isEmpty());
    QVERIFY(f.main()->isVisible());
    if (exitFirst) {
        f.main()->mnuExitItem->trigger();
        // Destroying the app before the answer checks that an answer arriving afterwards shows no
        // box.
        f.app.reset();
    }

    f.help.finish(opened);
    if (opened || exitFirst) {
        QVERIFY(f.boxes.shown.isEmpty());
        return;
    }
    // A failed open shows one box naming the path. Its owner is the clock window even when the
    // welcome dialog asked, since that dialog is gone by then.
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].text,
             QStringLiteral("ヘルプを表示するプログラムが見つかりません。\r\n\r\n") + path);
    QCOMPARE(f.boxes.shown[0].title, QStringLiteral("Horlane"));
    QCOMPARE(f.boxes.shown[0].icon, platform::BoxIcon::Exclamation);
    QCOMPARE(f.boxes.shown[0].buttons, platform::BoxButtons::Ok);
    QCOMPARE(f.boxes.shown[0].owner, f.main());
}

// The exit writes 1164 back rather than 78 × 15 = 1170, so restarting doesn't shift the height.
void TestStartup::restartKeepsHeightInTwips() {
    Fixture f;
    f.writeIni(restoringFile("1164", "Height"));
    f.start();
    QCOMPARE(f.main()->height(), 78); // 1164 / 15 rounds to 78 pixels
    f.main()->mnuExitItem->trigger();
    QVERIFY(f.readIni().contains("\r\nHeight=1164\r\n"));
}

// Where the program places its windows, a place this far off the screens is brought back onto
// one (tst_screenkeeper); where the desktop places them (Wayland), the numbers go through.
void TestStartup::restartKeepsTheLargestPlaceAndSize() {
    Fixture f;
    f.windowManager.places = false;
    QByteArray ini = restoringFile("2147483647", "Width");
    // restoringFile replaces only one key, so Top is changed here by replacing its known line
    // text.
    ini.replace("Top=1500", "Top=-2147483648");
    f.writeIni(ini);
    f.start();
    QVERIFY(f.app->settingsLoaded());
    f.main()->mnuExitItem->trigger();
    // Both extremes of a 32-bit int are saved as they were read.
    QVERIFY(f.readIni().contains("\r\nTop=-2147483648\r\n"));
    QVERIFY(f.readIni().contains("\r\nWidth=2147483647\r\n"));

    Fixture again;
    again.windowManager.places = false;
    again.writeIni(f.readIni());
    again.start();
    QVERIFY(again.app->settingsLoaded());
    QVERIFY(!again.app->frmDialog());
    // -2147483647 - 1 spells the smallest int, since the literal 2147483648 is not an int.
    QCOMPARE(again.main()->topTwips(), -2147483647 - 1);
    QCOMPARE(again.main()->widthTwips(), 2147483647);
}

// Widgets need a QApplication, so this test has a main of its own instead of QTEST_APPLESS_MAIN.
// Quitting on the last closed window is turned off so that hiding or closing the clock's windows
// doesn't make Qt quit by itself.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestStartup t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_startup.moc"
