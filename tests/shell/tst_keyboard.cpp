// The options window and the skin wizard driven from the keyboard and the clipboard, as a
// user without a mouse drives them: Tab along the controls, Enter on a button, Ctrl+V.
#include "OptionControls.h"
#include "alarm/AlarmController.h"
#include "alarm/AlarmList.h"
#include "clock/ClockController.h"
#include "core/ClockApp.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"
#include "shell/FrmSkin1.h"
#include "skin/SkinController.h"

#include "FakeServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTest>

#include <memory>

using namespace horlane;
using namespace std::chrono;

namespace {

constexpr int kMostTabs = 40; // more than either window has controls

struct Fixture : FakeServices {
    std::unique_ptr<core::ClockApp> app;

    // Starts from a saved file, so no welcome dialog comes up.
    Fixture() : FakeServices(sys_days{year{2000} / 6 / 1} + minutes{5}) {
        QFile f(iniPath());
        if (f.open(QIODevice::WriteOnly))
            f.write("[Position]\r\nTop=1500\r\nLeft=3000\r\nHeight=630\r\nWidth=2700\r\n"
                    "[BasicOption]\r\nchkTopMost=0\r\nSecShowSave=0\r\n[AlarmOption]\r\n"
                    "AlarmNum=0\r\n[WorldOption]\r\nSummer=0\r\nDateHour=0\r\nDateMinute=0\r\n"
                    "DLS=False\r\n");
        f.close();
        launch();
    }
    void launch() {
        app = std::make_unique<core::ClockApp>(services());
        app->start();
    }
    // Exit's save, then the next start from what it wrote.
    void restart() {
        QVERIFY(app->saveSettings());
        app->skins()->closeWizard();
        app.reset();
        launch();
    }
    shell::FrmOption *option() const { return app->frmOption(); }
    OptionControls ui() const { return OptionControls(option()); }
    shell::FrmSkin1 *wizard() const { return app->skins()->wizard(); }

    // The options window, shown and holding the keyboard, on the tab.
    bool openOptions(int tab) {
        app->frmMain()->mnuOptionItem->trigger();
        ui().SSTab1->setCurrentIndex(tab);
        option()->activateWindow();
        return QTest::qWaitForWindowActive(option());
    }
    bool openWizard() {
        if (!openOptions(0))
            return false;
        app->skins()->openWizard();
        if (!wizard())
            return false;
        wizard()->activateWindow();
        return QTest::qWaitForWindowActive(wizard());
    }
};

// What the focus chain calls a control: its design name, or "tabs" for the tab row.
QString nameOf(const QWidget *w) {
    if (!w)
        return QStringLiteral("(none)");
    if (qobject_cast<const QTabBar *>(w))
        return QStringLiteral("tabs");
    return w->objectName();
}

QString focused() {
    return nameOf(QApplication::focusWidget());
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, key, modifiers);
}

// Presses Tab until the named control has the focus; false when it never gets it.
bool tabTo(const QString &name) {
    for (int i = 0; i < kMostTabs && focused() != name; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return focused() == name;
}

// A picture the skin list can show.
QString writePicture(const FakeServices &f, const QString &name = QStringLiteral("sky.png")) {
    const QString path = f.dir.filePath(name);
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(path);
    return path;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void tabOrder_pageControlsInReadingOrderThenClose_data();
    void tabOrder_pageControlsInReadingOrderThenClose();
    void enter_pressesTheFocusedButton_data();
    void enter_pressesTheFocusedButton();
    void enter_elsewhereLeavesButtonsAlone();
    void pastedLineBreaks_becomeSpacesAsTheyEnter_data();
    void pastedLineBreaks_becomeSpacesAsTheyEnter();
    void pastedLineBreaks_shownAsKeptAfterRestart();
};

// From the tab row, Tab goes through the page's controls as they read, top to bottom and left
// to right, then to 閉じる(&X), then back to the tab row; Shift+Tab walks the same way back.
void TestKeyboard::tabOrder_pageControlsInReadingOrderThenClose_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("chain");
    QTest::newRow("基本設定") << 0
                              << QStringList{"chkTopMost", "chkSecShow", "cmdSkinWizard",
                                             "cmdDefaultSkin", "cboUI"};
    QTest::newRow("アラーム設定") << 1 << QStringList{"txtYear",  "txtMonth",   "txtDate",
                                                      "txtHour",  "txtMinute",  "cmdAlarmOk",
                                                      "cmdClear", "txtMessage", "lswAlarm",
                                                      "cmdDel"};
    QTest::newRow("サウンド設定") << 2
                                  << QStringList{"txtSound", "cmdSoundChange", "cmdSoundTest",
                                                 "cmdSoundChangeNormal"};
    QTest::newRow("地域時計") << 3 << QStringList{"cboInternational", "chkDLS"};
}

void TestKeyboard::tabOrder_pageControlsInReadingOrderThenClose() {
    QFETCH(int, tab);
    QFETCH(QStringList, chain);
    Fixture f;
    shell::FrmOption *o = f.option();
    const OptionControls oc(o);
    // A zone with daylight saving, so its check box takes part.
    for (int i = 0; i < oc.cboInternational->count() && !oc.chkDLS->isEnabled(); ++i)
        f.app->clock()->chooseZone(oc.cboInternational->itemText(i));
    QVERIFY(oc.chkDLS->isEnabled());
    QVERIFY(f.openOptions(tab));
    oc.SSTab1->tabBar()->setFocus(Qt::TabFocusReason);
    QCOMPARE(focused(), QStringLiteral("tabs"));
    const QStringList around = QStringList{"tabs"} + chain + QStringList{"cmdCancel", "tabs"};

    QStringList forward{focused()};
    for (int i = 1; i < around.size(); ++i) {
        press(Qt::Key_Tab);
        forward << focused();
    }
    QCOMPARE(forward, around);

    QStringList back{focused()};
    for (int i = 1; i < around.size(); ++i) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        back << focused();
    }
    QStringList reversed = around;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(back, reversed);
    // The tab stays as it was: Tab only moves within the page.
    QCOMPARE(oc.SSTab1->currentIndex(), tab);
}

// Every button either window's keyboard user can reach, reached with Tab and pressed with
// Enter (the main key, or the keypad's): what a click does happens.
void TestKeyboard::enter_pressesTheFocusedButton_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("page");      // options: the tab; wizard: 0 welcome, 1 add, 2 delete
    QTest::addColumn<QString>("start"); // the control Tab starts from
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");

    const auto row = [](const char *window, int page, const char *start, const char *button,
                        Qt::Key key = Qt::Key_Return) {
        QTest::addRow("%s %d %s%s", window, page, button, key == Qt::Key_Enter ? " keypad" : "")
            << QString::fromLatin1(window) << page << QString::fromLatin1(start)
            << QString::fromLatin1(button) << int(key);
    };
    row("options", 0, "tabs", "cmdSkinWizard");
    row("options", 0, "tabs", "cmdDefaultSkin");
    row("options", 0, "tabs", "cmdCancel");
    row("options", 1, "tabs", "cmdAlarmOk");
    row("options", 1, "tabs", "cmdAlarmOk", Qt::Key_Enter);
    row("options", 1, "tabs", "cmdClear");
    row("options", 1, "tabs", "cmdDel");
    row("options", 2, "tabs", "cmdSoundChange");
    row("options", 2, "tabs", "cmdSoundTest");
    row("options", 2, "tabs", "cmdSoundChangeNormal");
    row("options", 3, "tabs", "cmdCancel", Qt::Key_Enter);
    row("wizard", 0, "optSkin(0)", "cmdNext");
    row("wizard", 0, "optSkin(0)", "cmdNext", Qt::Key_Enter);
    row("wizard", 0, "optSkin(0)", "cmdCancel");
    row("wizard", 1, "txtSkinName", "cmdSkinWhere");
    row("wizard", 1, "txtSkinName", "cmdBack");
    row("wizard", 1, "txtSkinName", "cmdNext");
    row("wizard", 1, "txtSkinName", "cmdCancel");
    row("wizard", 2, "lstSkin", "cmdDelete");
    row("wizard", 2, "lstSkin", "cmdBack");
    row("wizard", 2, "lstSkin", "cmdNext");
}

void TestKeyboard::enter_pressesTheFocusedButton() {
    QFETCH(QString, window);
    QFETCH(int, page);
    QFETCH(QString, start);
    QFETCH(QString, button);
    QFETCH(int, key);
    Fixture f;
    const QString sky = writePicture(f);
    shell::FrmOption *o = f.option();
    const OptionControls oc(o);
    QVERIFY(f.app->skins()->applySaved(sky));
    oc.cboUI->addItems({QStringLiteral("夕焼け"), QStringLiteral("星空")});
    oc.cboUI->setCurrentIndex(0);
    oc.txtMessage->setText(QStringLiteral("wake up"));
    oc.txtSound->setText(QStringLiteral("/sounds/bell.wav"));
    f.files.answers << QStringLiteral("/chosen/file");

    QWidget *w = nullptr;
    if (window == "options") {
        QVERIFY(f.openOptions(page));
        w = o;
    } else {
        QVERIFY(f.openWizard());
        w = f.wizard();
        if (page > 0) {
            (page == 1 ? f.wizard()->optSkin_0 : f.wizard()->optSkin_1)->setChecked(true);
            QTest::mouseClick(f.wizard()->cmdNext, Qt::LeftButton);
        }
        if (page == 2)
            f.wizard()->lstSkin->setCurrentRow(0);
    }
    QWidget *from = start == "tabs" ? static_cast<QWidget *>(oc.SSTab1->tabBar())
                                    : w->findChild<QWidget *>(start);
    QVERIFY(from);
    from->setFocus(Qt::TabFocusReason);
    QVERIFY2(tabTo(button), qPrintable(focused()));
    QCOMPARE(QApplication::focusWidget()->window(), w);

    press(Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    const auto boxText = [&f] {
        return f.boxes.shown.isEmpty() ? QString() : f.boxes.shown.constLast().text;
    };
    if (window == "options") {
        if (button == "cmdSkinWizard") {
            QVERIFY(f.wizard() && f.wizard()->isVisible());
        } else if (button == "cmdDefaultSkin") {
            QCOMPARE(f.app->skins()->currentPath(), QString());
        } else if (button == "cmdCancel") {
            QVERIFY(!o->isVisible());
        } else if (button == "cmdAlarmOk") {
            QCOMPARE(f.app->alarms()->list()->count(), 1);
            QCOMPARE(f.app->alarms()->list()->message(0), QStringLiteral("wake up"));
        } else if (button == "cmdClear") {
            QCOMPARE(oc.txtMessage->text(), QString());
        } else if (button == "cmdDel") {
            QCOMPARE(boxText(), QStringLiteral(u"削除する項目がありません　　"));
        } else if (button == "cmdSoundChange") {
            QCOMPARE(f.files.shown.size(), 1);
            QCOMPARE(oc.txtSound->text(), QStringLiteral("/chosen/file"));
        } else if (button == "cmdSoundTest") {
            QCOMPARE(f.sound.played, QStringList{QStringLiteral("/sounds/bell.wav")});
        } else if (button == "cmdSoundChangeNormal") {
            QCOMPARE(oc.txtSound->text(), QStringLiteral("C:\\WINDOWS\\MEDIA\\Notify.wav"));
        } else {
            QFAIL("no effect given for this button");
        }
        return;
    }
    shell::FrmSkin1 *wizard = f.wizard();
    if (button == "cmdCancel" || (button == "cmdNext" && page == 2)) {
        QVERIFY(!wizard || !wizard->isVisible());
        // Finish rebuilds the list, which then shows no selection; Cancel leaves it.
        QCOMPARE(oc.cboUI->currentIndex(), page == 2 ? -1 : 0);
        return;
    }
    QVERIFY(wizard);
    if (button == "cmdNext" && page == 0) {
        QVERIFY(wizard->fraSkin2_0->isVisible());
        QCOMPARE(wizard->cmdNext->text(), QString::fromUtf16(shell::kWizardFinish));
    } else if (button == "cmdNext") { // Finish without a name
        QCOMPARE(boxText(), QStringLiteral(u"スキン名が指定されていません"));
        QVERIFY(wizard->fraSkin2_0->isVisible());
    } else if (button == "cmdSkinWhere") {
        QCOMPARE(f.files.shown.size(), 1);
        QCOMPARE(wizard->txtSkinWhere->text(), QStringLiteral("/chosen/file"));
    } else if (button == "cmdBack") {
        QVERIFY(wizard->fraSkin1->isVisible());
        QVERIFY(!wizard->cmdBack->isEnabled());
    } else if (button == "cmdDelete") {
        QCOMPARE(wizard->lstSkin->count(), 1);
        QCOMPARE(wizard->lstSkin->item(0)->text(), QStringLiteral("星空"));
    } else {
        QFAIL("no effect given for this button");
    }
}

// Enter in a field, a check box or the tab row presses no button; the message field's own
// Enter still only moves on.
void TestKeyboard::enter_elsewhereLeavesButtonsAlone() {
    Fixture f;
    shell::FrmOption *o = f.option();
    const OptionControls oc(o);
    QVERIFY(f.openOptions(1));
    oc.txtMessage->setText(QStringLiteral("wake up"));
    for (QWidget *w : std::initializer_list<QWidget *>{oc.SSTab1->tabBar(), oc.txtYear}) {
        w->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
    }
    oc.SSTab1->setCurrentIndex(0);
    oc.chkTopMost->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QVERIFY(!oc.chkTopMost->isChecked());
    oc.SSTab1->setCurrentIndex(1);
    oc.txtMessage->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QCOMPARE(focused(), QStringLiteral("lswAlarm"));
    QCOMPARE(f.app->alarms()->list()->count(), 0);
    QVERIFY(f.boxes.shown.isEmpty());
    QVERIFY(o->isVisible());
}

// Text with line breaks pasted or dropped into a one-line field: each CR and each LF becomes
// a space where it lands, the rest of the field untouched and the cursor after the insertion.
void TestKeyboard::pastedLineBreaks_becomeSpacesAsTheyEnter_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");
    for (const char *field : {"txtMessage", "txtSound", "txtSkinName", "txtSkinWhere"}) {
        for (const char *how : {"ctrl+v", "menu", "drop"})
            QTest::addRow("%s %s", field, how)
                << QString::fromLatin1(field) << QString::fromLatin1(how);
    }
}

void TestKeyboard::pastedLineBreaks_becomeSpacesAsTheyEnter() {
    QFETCH(QString, field);
    QFETCH(QString, how);
    Fixture f;
    QWidget *window = nullptr;
    if (field.startsWith("txtSkin")) {
        QVERIFY(f.openWizard());
        QTest::mouseClick(f.wizard()->cmdNext, Qt::LeftButton);
        window = f.wizard();
    } else {
        QVERIFY(f.openOptions(field == "txtSound" ? 2 : 1));
        window = f.option();
    }
    auto *edit = window->findChild<QLineEdit *>(field);
    QVERIFY(edit && edit->isVisible());
    edit->setFocus(Qt::TabFocusReason);
    edit->setText(QStringLiteral("[]"));
    edit->setCursorPosition(1);

    const QString pasted = QStringLiteral("one\r\ntwo\nthree\rfour\n");
    const QString expected = QStringLiteral("[one  two three four ]");
    if (how == "drop") {
        QMimeData data;
        data.setText(pasted);
        const QPointF at(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(edit, &drop);
    } else {
        QApplication::clipboard()->setText(pasted);
        if (how == "ctrl+v") {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
            // The item that names the paste key beside its caption.
            const QString keys =
                QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            QAction *paste = nullptr;
            for (QAction *a : menu->actions()) {
                if (a->text().section(u'\t', 1) == keys)
                    paste = a;
            }
            QVERIFY(paste && paste->isEnabled());
            paste->trigger();
        }
    }
    QCOMPARE(edit->text(), expected);
    QCOMPARE(edit->cursorPosition(), expected.size() - 1);
    // Typing goes on where the paste ended.
    QTest::keyClicks(edit, QStringLiteral("!"));
    QCOMPARE(edit->text(), QStringLiteral("[one  two three four !]"));
}

// What the fields showed before the exit is what they hold after the next start: the alarm
// message, the sound path, and a skin's name and path.
void TestKeyboard::pastedLineBreaks_shownAsKeptAfterRestart() {
    Fixture f;
    const auto paste = [](QLineEdit *edit, const QString &text) {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        return edit->text();
    };
    QVERIFY(f.openWizard());
    QTest::mouseClick(f.wizard()->cmdNext, Qt::LeftButton);
    const QString name = paste(f.wizard()->txtSkinName, QStringLiteral("夕焼け\r\n空"));
    // The picture's name has a space where the pasted path has a line break.
    writePicture(f, QStringLiteral("evening sky.png"));
    const QString picture =
        paste(f.wizard()->txtSkinWhere, f.dir.filePath(QStringLiteral("evening\nsky.png")));
    QTest::mouseClick(f.wizard()->cmdNext, Qt::LeftButton);
    QCOMPARE(f.ui().cboUI->count(), 1);

    QVERIFY(f.openOptions(1));
    const QString message = paste(f.ui().txtMessage, QStringLiteral("起きて\r\n\r\nwake up"));
    QTest::mouseClick(f.ui().cmdAlarmOk, Qt::LeftButton);
    QCOMPARE(f.app->alarms()->list()->message(0), message);
    f.ui().SSTab1->setCurrentIndex(2);
    const QString sound = paste(f.ui().txtSound, QStringLiteral("/sounds/\nbell.wav"));

    f.restart();
    QCOMPARE(f.app->alarms()->list()->message(0), message);
    QCOMPARE(f.ui().txtSound->text(), sound);
    QCOMPARE(f.ui().cboUI->itemText(0), name);
    f.app->skins()->chooseEntry(0);
    QCOMPARE(f.app->skins()->currentPath(), picture);
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestKeyboard t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_keyboard.moc"
