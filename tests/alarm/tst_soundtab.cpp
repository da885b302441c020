/*
 * Tests the options window's sound tab through AlarmTabFixture, whose fakes record device checks,
 * played paths, file dialogs shown and message boxes instead of touching the machine. Each test
 * builds a fresh fixture and switches SSTab1 to index 2 to bring the sound page into view. It then
 * drives the widgets with clicks and keystrokes and reads back what the fakes recorded. The device
 * check runs only when that tab is shown, so a test must select it before expecting the controls
 * to be set. The browse test moves the process's current folder and puts it back before it ends.
 */
#include "AlarmTabFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace horlane;

class TestSoundTab : public QObject {
    Q_OBJECT
private slots:
    void deviceCheck_whenTheTabComesIntoView_data();
    void deviceCheck_whenTheTabComesIntoView();
    void test_playsThePath();
    void browse_startsInTheCurrentFolderAndFillsThePath();
    void browseCancelled_emptiesRestoreBringsDefault();
    void creditsKey_data();
    void creditsKey();
};

// Each row pairs whether the fake reports a sound device with the status text the label must then
// show.
void TestSoundTab::deviceCheck_whenTheTabComesIntoView_data() {
    QTest::addColumn<bool>("device");
    QTest::addColumn<QString>("line");
    QTest::newRow("device") << true << QString::fromUtf16(u"・サウンドカードが装備されています");
    QTest::newRow("no device") << false
                               << QString::fromUtf16(u"・サウンドカードが装備されていません");
}

void TestSoundTab::deviceCheck_whenTheTabComesIntoView() {
    QFETCH(bool, device);
    QFETCH(QString, line);
    AlarmTabFixture f;
    f.sound.hasDevice = device;
    // Loading the window and showing other tabs does not start the sound system.
    f.ui.SSTab1->setCurrentIndex(3);
    QCOMPARE(f.sound.deviceChecks, 0);
    QVERIFY(f.ui.lblSoundChk->text().isEmpty());

    f.ui.SSTab1->setCurrentIndex(2);
    QCOMPARE(f.sound.deviceChecks, 1);
    QCOMPARE(f.ui.lblSoundChk->text(), line);
    // All four sound controls follow the device: enabled with one, disabled without.
    for (QWidget *w :
         {static_cast<QWidget *>(f.ui.txtSound), static_cast<QWidget *>(f.ui.cmdSoundChange),
          static_cast<QWidget *>(f.ui.cmdSoundChangeNormal),
          static_cast<QWidget *>(f.ui.cmdSoundTest)})
        QCOMPARE(w->isEnabled(), device);

    // A device that comes or goes is seen the next time the tab is shown.
    f.sound.hasDevice = !device;
    // Hiding and showing the form while tab 2 is current counts as the tab coming into view again,
    // so a second check runs.
    f.form.hide();
    f.form.show();
    QCOMPARE(f.sound.deviceChecks, 2);
    QCOMPARE(f.ui.cmdSoundTest->isEnabled(), !device);
}

void TestSoundTab::test_playsThePath() {
    AlarmTabFixture f;
    f.ui.SSTab1->setCurrentIndex(2);
    f.ui.txtSound->setText("/sounds/bell.wav");
    QTest::mouseClick(f.ui.cmdSoundTest, Qt::LeftButton);
    // The test button plays exactly the path in the text field, once.
    QCOMPARE(f.sound.played, QStringList{"/sounds/bell.wav"});
}

void TestSoundTab::browse_startsInTheCurrentFolderAndFillsThePath() {
    AlarmTabFixture f;
    f.ui.SSTab1->setCurrentIndex(2);
    QTemporaryDir other;
    const QString picked = other.filePath("chime.WAV");
    QFile file(picked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString before = QDir::currentPath();
    // The fake chooser answers the first dialog with the new file and the second with an empty
    // string, which is a cancel.
    f.files.answers = {picked, ""};

    QTest::mouseClick(f.ui.cmdSoundChange, Qt::LeftButton);
    QCOMPARE(f.ui.txtSound->text(), picked);
    QCOMPARE(f.files.shown.size(), 1);
    QCOMPARE(f.files.shown[0].owner, &f.form);
    // The first dialog opens in the process's current folder as it stood before any pick.
    QCOMPARE(f.files.shown[0].startDir, before);
    const QList<platform::FileFilter> filter = f.files.shown[0].filter;
    QCOMPARE(filter.size(), 2);
    QCOMPARE(filter[0].displayName, QString::fromUtf16(u"Waveﾌｧｲﾙ(*.WAV)"));
    QCOMPARE(filter[0].pattern, "*.wav");
    QCOMPARE(filter[1].displayName, QString::fromUtf16(u"全てのﾌｧｲﾙ(*.*)"));
    QCOMPARE(filter[1].pattern, "*.*");

    // The pick moved the current folder; the next dialog opens there.
    QTest::mouseClick(f.ui.cmdSoundChange, Qt::LeftButton);
    // Both sides go through canonicalPath, so links in the temporary folder's path cannot make the
    // same folder compare unequal.
    QCOMPARE(QDir(f.files.shown[1].startDir).canonicalPath(), QDir(other.path()).canonicalPath());
    // Puts the current folder back, so later tests do not start inside the temporary folder, which
    // is removed when other goes out of scope.
    QDir::setCurrent(before);
}

void TestSoundTab::browseCancelled_emptiesRestoreBringsDefault() {
    AlarmTabFixture f;
    f.ui.SSTab1->setCurrentIndex(2);
    f.ui.txtSound->setText("/sounds/bell.wav");
    f.files.answers = {""};
    QTest::mouseClick(f.ui.cmdSoundChange, Qt::LeftButton);
    // A cancelled dialog empties the field rather than keeping the old path.
    QCOMPARE(f.ui.txtSound->text(), QString());
    QTest::mouseClick(f.ui.cmdSoundChangeNormal, Qt::LeftButton);
    // The restore button brings back this fixed default path.
    QCOMPARE(f.ui.txtSound->text(), "C:\\WINDOWS\\MEDIA\\Notify.wav");
}

// Only Ctrl and the main keyboard's 1, with the focus on "元に戻す", brings up the credits.
void TestSoundTab::creditsKey_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("shown");
    const int ctrl = Qt::ControlModifier;
    // Only this row expects the box; each other row changes one thing: an extra modifier, the
    // keypad, another key, or the focus on another widget.
    QTest::newRow("Ctrl+1") << "cmdSoundChangeNormal" << int(Qt::Key_1) << ctrl << true;
    QTest::newRow("Ctrl+Shift+1") << "cmdSoundChangeNormal" << int(Qt::Key_1)
                                  << int(ctrl | Qt::ShiftModifier) << false;
    // With Shift held, the 1 key may arrive as Key_Exclam, so both forms are tried.
    QTest::newRow("Ctrl+Shift+1 as !")
        << "cmdSoundChangeNormal" << int(Qt::Key_Exclam) << int(ctrl | Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Alt+1") << "cmdSoundChangeNormal" << int(Qt::Key_1)
                                << int(ctrl | Qt::AltModifier) << false;
    QTest::newRow("Ctrl+keypad 1")
        << "cmdSoundChangeNormal" << int(Qt::Key_1) << int(ctrl | Qt::KeypadModifier) << false;
    QTest::newRow("plain 1") << "cmdSoundChangeNormal" << int(Qt::Key_1) << 0 << false;
    QTest::newRow("Ctrl+2") << "cmdSoundChangeNormal" << int(Qt::Key_2) << ctrl << false;
    QTest::newRow("Ctrl+1 on test") << "cmdSoundTest" << int(Qt::Key_1) << ctrl << false;
    QTest::newRow("Ctrl+1 in the path") << "txtSound" << int(Qt::Key_1) << ctrl << false;
}

void TestSoundTab::creditsKey() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, shown);
    AlarmTabFixture f;
    f.ui.SSTab1->setCurrentIndex(2);
    f.form.activateWindow();
    auto *target = f.form.findChild<QWidget *>(focus);
    target->setFocus();
    // Focus arrives through the event loop once the window is active, so the check waits for it.
    QTRY_VERIFY(target->hasFocus());
    f.ui.txtSound->setText("/sounds/bell.wav");

    // The key goes to whichever widget holds the focus, as a real keypress would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!shown) {
        QVERIFY(f.boxes.shown.isEmpty());
        return;
    }
    QCOMPARE(f.boxes.shown.size(), 1);
    const FakeMessageBoxes::Shown &box = f.boxes.shown[0];
    QCOMPARE(box.title, QString::fromUtf16(u"イースターエッグ"));
    // The text must split into exactly five CRLF-separated lines; the regular expression below
    // makes sure no bare LF remains.
    const QStringList lines = box.text.split("\r\n");
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.mid(0, 4), (QStringList{QString::fromUtf16(u"【イースターエッグ】"), "",
                                           "CTRL + 1 : 06042000", ""}));
    QVERIFY(lines[4].contains("Horlane"));
    // The last line names the program but holds no mail address.
    QVERIFY(!lines[4].contains('@'));
    QVERIFY(!box.text.contains(QRegularExpression("[^\r]\n")));
    QCOMPARE(box.icon, platform::BoxIcon::None);
    QCOMPARE(box.buttons, platform::BoxButtons::Ok);
    QCOMPARE(box.owner, &f.form);
    // The key does not press the button.
    QCOMPARE(f.ui.txtSound->text(), "/sounds/bell.wav");
}

int main(int argc, char **argv) {
    // Widgets are built, so a QApplication is needed rather than a QCoreApplication.
    QApplication app(argc, argv);
    TestSoundTab t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_soundtab.moc"
