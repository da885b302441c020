/*
 * Qt Test suite that builds the option window, the welcome dialog and the skin wizard and checks
 * them against their design: each control's place (given in twips and converted by `px` and
 * `pixels`), caption, colour, tip and alignment. It also checks how they behave: frames keep their
 * place whatever the tab row's height, the option window reopens as it was left, drop-downs open
 * under their box as an eight-row list, title bars carry no buttons, dialog pictures match the
 * screen's pixel ratio, and every focusable control has an accessible name. Tests that need the
 * running clock build a `Fixture`; pure layout tests build a bare `FrmOption` or `FrmDialog`.
 */
#include "OptionControls.h"
#include "core/ClockApp.h"
#include "shell/FrmDialog.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"
#include "shell/FrmSkin1.h"
#include "shell/Layout.h"
#include "skin/SkinController.h"

#include "StartedClock.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QScreen>
#include <QTabBar>
#include <QTest>

using namespace horlane;
using namespace std::chrono;

namespace {

// Starts the clock at one fixed instant, with empty saved settings written before `start()`, so
// every test that builds one begins from the same state.
struct Fixture : StartedClock {
    Fixture() : StartedClock(sys_days{year{2000} / 6 / 1} + minutes{5}) {
        writeSaved({});
        start();
    }
};

// Converts twips to logical pixels at 15 twips per pixel, rounded to nearest: 4935 gives 329, 375
// gives 25, 255 gives 17, and -120 gives -8.
int px(int twips) {
    return int(std::lround(twips / 15.0));
}

// Converts position and size separately rather than the two corners, so widths stay exact: {120,
// 480, 4695, 1215} becomes (8, 32) with size 313x81.
QRect pixels(const QRect &twips) {
    return QRect(px(twips.left()), px(twips.top()), px(twips.width()), px(twips.height()));
}

} // namespace

// Each private slot is a test run by `QTest::qExec`; a slot ending in `_data` supplies the rows
// its namesake runs once each.
class TestWindows : public QObject {
    Q_OBJECT
private slots:
    void optionLayout_data();
    void optionLayout();
    void framesStayPut_whateverTheTabRow_data();
    void framesStayPut_whateverTheTabRow();
    void reopens_onTheLastTabWithEveryField_data();
    void reopens_onTheLastTabWithEveryField();
    void dropDowns_openAsAShortListUnderTheBox();
    void titleBar_withoutButtons_offTheTaskBar();
    void dialogLayout_data();
    void dialogLayout();
    void dialogPictures_sharpAtTheScreensDensity();
    void everyFocusableControl_hasAnAccessibleName();
};

// Places in twips inside the parent the design names. A frame's parent is its tab, whose
// places are measured from the tab control's corner.
void TestWindows::optionLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("tip");

    // Foreground colour the design gives to most captions; rows that pass it have their palette's
    // foreground role compared against it.
    const QColor grey(64, 64, 64);
    // An invalid colour, passed where a row needs a tip but must skip the colour check, since
    // `optionLayout` compares colours only when valid.
    const QColor none;
    // Row names are the object names, so each control appears once. Defaults mean no caption, no
    // colour check (an invalid `QColor`) and no tool tip.
    const auto row = [](const char *name, const char *parent, int tab, QRect twips,
                        const char16_t *caption = u"", QColor colour = {},
                        const char16_t *tip = u"") {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << tab
                            << twips << QString::fromUtf16(caption) << colour
                            << QString::fromUtf16(tip);
    };
    // A tab of -1 means the control sits on the window itself, so no tab is switched before
    // measuring.
    row("SSTab1", "frmOption", -1, {0, 0, 4935, 4215});
    row("cmdCancel", "frmOption", -1, {3600, 4320, 1335, 375}, u"閉じる(&X)");

    row("Frame1", "SSTab1", 0, {120, 480, 4695, 1215}, u"基本設定");
    row("chkTopMost", "Frame1", 0, {120, 360, 1935, 255}, u"常に手前に表示する", grey);
    row("chkSecShow", "Frame1", 0, {120, 720, 1935, 255}, u"秒針を表示する", grey,
        u"現地時計・地域時計の秒針の表示の有無");
    row("fraUI", "SSTab1", 0, {120, 1920, 4695, 2175}, u"ユーザーインターフェイスの設定", none,
        u"お好みのスキンを選択してください");
    row("Label2", "fraUI", 0, {120, 360, 4335, 375},
        u"スキン追加ウィザードは Horlane の背景画像（スキン）の追加・削除のお手伝いをします。",
        grey);
    row("cmdSkinWizard", "fraUI", 0, {120, 960, 2295, 375}, u"スキン追加ウィザード");
    row("cmdDefaultSkin", "fraUI", 0, {2520, 960, 1935, 375}, u"スキンなし");
    row("cboUI", "fraUI", 0, {120, 1560, 4335, 300});

    row("Frame2", "SSTab1", 1, {120, 480, 4695, 3615}, u"アラームの設定", none, u"アラームの設定");
    // Captions are compared exactly, so the leading ASCII spaces and full-width spaces in these
    // label texts are part of the design and must match character for character.
    row("lblYear", "Frame2", 1, {120, 360, 615, 255}, u"   年号", grey);
    row("lblMonthDate", "Frame2", 1, {840, 360, 1215, 255}, u"    月   /   日", grey);
    row("lblHourMinute", "Frame2", 1, {2040, 360, 1215, 255}, u"    時   :　　分", grey);
    row("txtYear", "Frame2", 1, {120, 600, 615, 270}, u"2000");
    row("vsbYear", "Frame2", 1, {720, 600, 255, 270});
    row("txtMonth", "Frame2", 1, {960, 600, 375, 270}, u"1");
    row("vsbMonth", "Frame2", 1, {1320, 600, 255, 270});
    row("txtDate", "Frame2", 1, {1560, 600, 375, 270}, u"1");
    row("vsbDate", "Frame2", 1, {1920, 600, 255, 270});
    row("txtHour", "Frame2", 1, {2160, 600, 375, 270}, u"0");
    row("vsbHour", "Frame2", 1, {2520, 600, 255, 270});
    row("txtMinute", "Frame2", 1, {2760, 600, 375, 270}, u"0");
    row("vsbMinute", "Frame2", 1, {3120, 600, 255, 270});
    row("cmdAlarmOk", "Frame2", 1, {3720, 240, 855, 375}, u"適用(&S)");
    row("cmdClear", "Frame2", 1, {3720, 720, 855, 375}, u"クリア(&C)");
    row("lblMesage", "Frame2", 1, {120, 960, 1575, 195}, u"・ひとことメッセージ", grey);
    row("txtMessage", "Frame2", 1, {120, 1200, 4455, 270});
    // The line from (120, 1560) to (4560, 1560), drawn in the middle of a two-pixel band.
    row("Line1", "Frame2", 1, {120, 1545, 4440, 30});
    row("lswAlarm", "Frame2", 1, {120, 1680, 4455, 1335}, u"", none,
        u"アラームは５つまで設定できます　");
    row("cmdDel", "Frame2", 1, {3720, 3120, 855, 375}, u"削除(&D)");

    row("fraSound", "SSTab1", 2, {120, 480, 4695, 1215}, u"アラーム音設定");
    // An empty caption also skips the top-left alignment check, which applies only to labels with
    // text.
    row("lblSoundChk", "fraSound", 2, {120, 310, 3375, 255}, u"", grey);
    row("txtSound", "fraSound", 2, {120, 720, 2175, 270}, u"C:\\WINDOWS\\MEDIA\\Notify.wav");
    row("cmdSoundChange", "fraSound", 2, {2280, 720, 255, 255}, u"...");
    row("cmdSoundTest", "fraSound", 2, {2640, 600, 855, 375}, u"テスト");
    row("cmdSoundChangeNormal", "fraSound", 2, {3600, 600, 975, 375}, u"元に戻す");

    row("fraInternational", "SSTab1", 3, {120, 360, 4695, 3735}, u"国設定");
    row("cboInternational", "fraInternational", 3, {120, 480, 4455, 300});
    row("chkDLS", "fraInternational", 3, {120, 960, 3375, 255},
        u"夏時間 （手動での切り替えが必要です）");
    row("Label1(1)", "fraInternational", 3, {120, 1320, 4455, 495},
        u"・上記の機能は仮対応。正式対応は次期バージョンから。", QColor(128, 128, 128));
    row("lblAddHour", "fraInternational", 3, {3960, 3000, 615, 255});
    row("lblAddMinute", "fraInternational", 3, {3960, 3360, 615, 255});
}

void TestWindows::optionLayout() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(int, tab);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    QFETCH(QString, tip);
    // The window as created, before start-up writes settings into it.
    shell::FrmOption form;
    shell::FrmOption *o = &form;
    const OptionControls oc(o);
    o->show();
    // The window's design size in logical pixels.
    QCOMPARE(o->size(), QSize(330, 314));
    if (tab >= 0)
        oc.SSTab1->setCurrentIndex(tab);
    auto *w = o->findChild<QWidget *>(name);
    QVERIFY(w);
    // A control on the selected tab must be visible to the window; one that is not must have been
    // hidden explicitly, not merely be hidden behind another tab.
    QVERIFY(w->isVisibleTo(o) || w->isHidden());
    auto *designParent = parent == "frmOption" ? o : o->findChild<QWidget *>(parent);
    QVERIFY(designParent && designParent->isAncestorOf(w));
    if (tab >= 0)
        QVERIFY(oc.SSTab1->widget(tab)->isAncestorOf(w));
    // Measured from the design's parent through any widgets in between, so a frame's place
    // includes the tab page's own offset inside `SSTab1`.
    const QRect measured(w->mapTo(designParent, QPoint(0, 0)), w->size());
    QRect expected = pixels(twips);
    // The substitute font sets this caption a pixel wider than the design gave it; it grows
    // rather than clip.
    if (name == "chkDLS")
        expected.setWidth(std::max(expected.width(), w->sizeHint().width()));
    QCOMPARE(measured, expected);
    // Inside its parent's page: nothing sits under the tab row or off the window.
    QVERIFY(QRect(QPoint(0, 0), w->parentWidget()->size()).contains(w->geometry()) ||
            name == "SSTab1" || name == "cmdCancel");

    // Widgets of none of these four types (combo boxes, scroll bars, the list) keep an empty
    // string, so their rows must name no caption.
    QString shown;
    if (auto *l = qobject_cast<QLabel *>(w))
        shown = l->text();
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        shown = b->text();
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        shown = g->title();
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        shown = e->text();
    QCOMPARE(shown, caption);
    if (colour.isValid())
        QCOMPARE(w->palette().color(w->foregroundRole()), colour);
    QCOMPARE(w->toolTip(), tip);
    if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().isEmpty())
        QCOMPARE(l->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

// A style with a taller or shorter tab row moves the page inside the tab control; the frames
// keep their distance from the control's top.
void TestWindows::framesStayPut_whateverTheTabRow_data() {
    QTest::addColumn<int>("padding");
    QTest::newRow("slim row") << 1;
    QTest::newRow("the window's own") << -1;
    QTest::newRow("tall row") << 5;
}

void TestWindows::framesStayPut_whateverTheTabRow() {
    QFETCH(int, padding);
    shell::FrmOption o;
    const OptionControls oc(&o);
    // A style sheet padding each tab vertically changes the tab row's height. For example, 5 px
    // top and bottom makes a taller row than 1 px does.
    if (padding >= 0)
        oc.SSTab1->setStyleSheet(
            QStringLiteral("QTabBar::tab { padding: %1px 6px; }").arg(padding));
    o.show();
    const QList<std::pair<QWidget *, QRect>> frames = {
        {o.findChild<QWidget *>("Frame1"), {120, 480, 4695, 1215}},
        {o.findChild<QWidget *>("fraUI"), {120, 1920, 4695, 2175}},
        {o.findChild<QWidget *>("Frame2"), {120, 480, 4695, 3615}},
        {o.findChild<QWidget *>("fraSound"), {120, 480, 4695, 1215}},
        {o.findChild<QWidget *>("fraInternational"), {120, 360, 4695, 3735}}};
    // For each tab, the page must start no lower than 24 px, which is the design's 360 twips
    // divided by 15.
    for (int tab = 0; tab < 4; ++tab) {
        oc.SSTab1->setCurrentIndex(tab);
        QWidget *page = oc.SSTab1->currentWidget();
        // The tab row leaves the design's 360 twips free.
        QVERIFY(page->mapTo(oc.SSTab1, QPoint(0, 0)).y() <= 24);
        for (const auto &[frame, twips] : frames) {
            // The list holds frames from every tab, and only those on the current page are
            // compared; tab 0 carries both `Frame1` and `fraUI`.
            if (!page->isAncestorOf(frame))
                continue;
            // Mapped to `SSTab1` rather than the page, so when a taller tab row pushes the page
            // down, the frame must sit higher inside it. `Frame2` must still land at (8, 32), size
            // 313x241.
            QCOMPARE(QRect(frame->mapTo(oc.SSTab1, QPoint(0, 0)), frame->size()), pixels(twips));
        }
    }
}

// Whatever tab and field the user left, hiding and showing again gives it back as it was,
// typed text not applied included.
void TestWindows::reopens_onTheLastTabWithEveryField_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("field");
    QTest::newRow("basic") << 0 << "";
    QTest::newRow("alarm message") << 1 << "txtMessage";
    QTest::newRow("alarm year") << 1 << "txtYear";
    QTest::newRow("sound path") << 2 << "txtSound";
    QTest::newRow("world") << 3 << "";
}

void TestWindows::reopens_onTheLastTabWithEveryField() {
    QFETCH(int, tab);
    QFETCH(QString, field);
    Fixture f;
    shell::FrmOption *o = f.option();
    const OptionControls oc(o);
    f.main()->mnuOptionItem->trigger();
    QVERIFY(o->isVisible());
    // On first opening the window shows tab 3, which is where every row then moves away from.
    QCOMPARE(oc.SSTab1->currentIndex(), 3);
    QCOMPARE(oc.SSTab1->tabText(3), QStringLiteral("地域時計"));

    // A real click on the tab's centre, so the switch goes through the tab bar as the user's
    // would, not through `setCurrentIndex`.
    QTest::mouseClick(oc.SSTab1->tabBar(), Qt::LeftButton, {},
                      oc.SSTab1->tabBar()->tabRect(tab).center());
    QCOMPARE(oc.SSTab1->currentIndex(), tab);
    QString typed;
    if (!field.isEmpty()) {
        auto *edit = o->findChild<QLineEdit *>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, field == "txtYear" ? QStringLiteral("2042")
                                                  : QStringLiteral("half typed"));
        // Taken from the field after typing, so the comparison after reopening uses whatever the
        // field accepted, not the keys sent.
        typed = edit->text();
    }
    QTest::mouseClick(oc.chkSecShow, Qt::LeftButton);
    oc.cboUI->addItem(QStringLiteral("夕焼け"));
    oc.cboUI->setCurrentIndex(0);
    oc.cboInternational->setCurrentIndex(5);

    // Cancel only hides the window; the same object is shown again, which is what lets the
    // unapplied edits survive.
    QTest::mouseClick(oc.cmdCancel, Qt::LeftButton);
    QVERIFY(!o->isVisible());
    f.main()->mnuOptionItem->trigger();
    QVERIFY(o->isVisible());
    QCOMPARE(oc.SSTab1->currentIndex(), tab);
    if (!field.isEmpty())
        QCOMPARE(o->findChild<QLineEdit *>(field)->text(), typed);
    QVERIFY(oc.chkSecShow->isChecked());
    QCOMPARE(oc.cboUI->currentIndex(), 0);
    QCOMPARE(oc.cboInternational->currentIndex(), 5);
}

void TestWindows::dropDowns_openAsAShortListUnderTheBox() {
    Fixture f;
    shell::FrmOption *o = f.option();
    const OptionControls oc(o);
    f.main()->mnuOptionItem->trigger();
    // Twelve extra skins make the list longer than the eight rows shown, so the height checks
    // below see a scrolling list.
    for (int i = 0; i < 12; ++i)
        oc.cboUI->addItem(QStringLiteral("スキン%1").arg(i));
    for (QComboBox *box : {oc.cboUI, oc.cboInternational}) {
        oc.SSTab1->setCurrentIndex(box == oc.cboUI ? 0 : 3);
        QCOMPARE(box->maxVisibleItems(), 8);
        box->showPopup();
        QWidget *list = box->view()->window();
        QTRY_VERIFY(list->isVisible());
        const QRect under = QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        // Below the box, never over it; above only where the screen has no room below.
        const QRect screen = box->screen()->availableGeometry();
        // Which rule applies depends on the screen's free room under the box: with room, the list
        // must start at the box's bottom edge or one pixel lower (`QRect::bottom` is inclusive);
        // without it, the list must end at or above the box's top.
        if (screen.bottom() - under.bottom() >= list->height()) {
            QVERIFY(list->geometry().top() >= under.bottom());
            QVERIFY(list->geometry().top() <= under.bottom() + 1);
        } else {
            QVERIFY(list->geometry().bottom() <= under.top());
        }
        // Left edges are compared only when the screen leaves room for the list to the right of
        // the box.
        if (screen.right() - under.left() >= list->width())
            QCOMPARE(list->geometry().left(), under.left());
        // Eight entries, then it scrolls.
        const int row = box->view()->sizeHintForRow(0);
        // The 8 px allowance covers the pop-up's frame. With 20 px rows, for example, the height
        // must fall between 160 and 168.
        QVERIFY2(list->height() <= 8 * row + 8, qPrintable(QString::number(list->height())));
        QVERIFY(list->height() >= 8 * row);
        box->hidePopup();
    }
}

void TestWindows::titleBar_withoutButtons_offTheTaskBar() {
    Fixture f;
    const Qt::WindowFlags buttons = Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    // Masking with these four hints checks that none of them is set, while the title hint below
    // must still be present.
    QCOMPARE(f.option()->windowFlags() & buttons, Qt::WindowFlags());
    QVERIFY(f.option()->windowFlags().testFlag(Qt::WindowTitleHint));
    // The fixture's window manager must have recorded the option window among those kept off the
    // taskbar.
    QVERIFY(f.windowManager.offTaskbar.contains(f.option()));

    shell::FrmDialog dialog;
    QCOMPARE(dialog.windowFlags() & buttons, Qt::WindowFlags());
}

void TestWindows::dialogLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    const auto row = [](const char *name, const char *parent, QRect twips,
                        const char16_t *caption = u"") {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << twips
                            << QString::fromUtf16(caption);
    };
    row("Image2", "frmDialog", {0, 0, 1110, 3375});
    // A top of -120 twips puts the frame 8 px above the dialog's edge, hiding its top border and
    // any title line there.
    row("Frame1", "frmDialog", {960, -120, 5415, 3255});
    row("Image1", "Frame1", {360, 360, 480, 480});
    row("Label1", "Frame1", {1080, 600, 975, 255}, u"【Horlane】");
    row("Label2", "Frame1", {360, 960, 3255, 495},
        u"Horlane をダウンロードして頂きありがとうございます。");
    row("Label3", "Frame1", {360, 1440, 3375, 255}, u"詳しい使い方はヘルプを参照してください。");
    row("chkHelp", "Frame1", {600, 1800, 2775, 255}, u"すぐにヘルプファイルを読む");
    row("cmdOK", "Frame1", {2880, 2640, 1215, 375}, u"OK");
}

void TestWindows::dialogLayout() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    // Allocated on the heap because the dialog deletes itself when closed. A stack object would be
    // deleted twice.
    auto *dialog = new shell::FrmDialog; // deletes itself when closed
    dialog->show();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Horlane"));
    QCOMPARE(dialog->size(), QSize(344, 204));
    auto *w = dialog->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    // Compared against the direct parent's coordinates, unlike `optionLayout`, which maps to a
    // named ancestor.
    QCOMPARE(w->geometry(), pixels(twips));
    QString shown;
    if (auto *l = qobject_cast<QLabel *>(w)) {
        shown = l->text();
        QCOMPARE(l->alignment(), Qt::AlignLeft | Qt::AlignTop);
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        shown = b->text();
    }
    QCOMPARE(shown, caption);
    QVERIFY(!dialog->chkHelp->isChecked());
    // The panel is the window colour, the white of text fields.
    QCOMPARE(dialog->Frame1->palette().color(QPalette::Window),
             dialog->palette().color(QPalette::Base));
    // Without auto-fill the frame would not paint its palette's window colour, so the colour check
    // above would prove nothing on screen.
    QVERIFY(dialog->Frame1->autoFillBackground());
    dialog->close();
}

// Run at scale 1 and again at scale 2: each picture is the drawing made for the density,
// one picture pixel to one device pixel.
void TestWindows::dialogPictures_sharpAtTheScreensDensity() {
    auto *dialog = new shell::FrmDialog;
    dialog->show();
    const qreal dpr = dialog->devicePixelRatioF();
    // Only two drawings exist, so any ratio above 1 picks the double-density one: a ratio of 1.5
    // expects pixmaps with a ratio of 2.
    const qreal drawnFor = dpr > 1.0 ? 2.0 : 1.0;
    for (QLabel *picture : {dialog->Image2, dialog->Image1}) {
        const QPixmap p = picture->pixmap();
        QVERIFY(!p.isNull());
        QCOMPARE(p.devicePixelRatio(), drawnFor);
        // Device-independent size is the pixel size divided by the pixmap's ratio. At scale 2, a
        // 32x32 label therefore needs a 64x64 pixmap, one picture pixel per device pixel.
        QCOMPARE(p.deviceIndependentSize().toSize(), picture->size());
    }
    QVERIFY(!dialog->Image1->toolTip().isEmpty());
    // The lettering is in the picture: light pixels in the middle of the strip, where the
    // name reads upwards below the clock.
    const QImage banner = dialog->Image2->pixmap().toImage();
    int light = 0;
    // Samples one column at logical x 32, rows 110 to 199, scaled to device pixels. At scale 2
    // that is column 64, rows 220 to 399, and more than 20 of those pixels must be lighter than
    // grey 200.
    for (int y = int(110 * drawnFor); y < int(200 * drawnFor); ++y)
        light += qGray(banner.pixel(int(32 * drawnFor), y)) > 200;
    QVERIFY2(light > 10 * drawnFor, qPrintable(QString::number(light)));
    dialog->close();
}

// What a screen reader announces for each control the keyboard can reach, in every window.
void TestWindows::everyFocusableControl_hasAnAccessibleName() {
    Fixture f;
    f.main()->mnuOptionItem->trigger();
    f.app->skins()->openWizard();
    auto *dialog = new shell::FrmDialog;
    dialog->show();
    const QList<QWidget *> windows = {f.main(), f.option(), dialog, f.app->skins()->wizard()};
    QHash<QString, QString> names;
    for (QWidget *window : windows) {
        QVERIFY(window);
        int reached = 0;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // Hidden on purpose, in a pop-up of its own, or handing its focus on.
            if (w->focusPolicy() == Qt::NoFocus || w->isHidden() || w->window() != window ||
                w->focusProxy())
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a);
            const QString name = a->text(QAccessible::Name);
            const QString id = window->objectName() + "/" + w->objectName();
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(id));
            // An `&` in the name would mean a mnemonic marker leaked into what the screen reader
            // speaks.
            QVERIFY2(!name.contains('&'), qPrintable(id));
            names[w->objectName()] = name;
            ++reached;
        }
        // The clock window may have nothing the keyboard reaches; every other window must have at
        // least one control.
        QVERIFY(reached > 0 || window == f.main());
    }
    // Fields named after the words above them; the arrows after their field.
    const QList<std::pair<const char *, const char16_t *>> expected = {
        {"txtYear", u"年号"},
        {"vsbYear", u"年号"},
        {"txtMonth", u"月"},
        {"vsbMonth", u"月"},
        {"txtDate", u"日"},
        {"vsbDate", u"日"},
        {"txtHour", u"時"},
        {"vsbHour", u"時"},
        {"txtMinute", u"分"},
        {"vsbMinute", u"分"},
        {"cboInternational", u"国設定"},
        {"txtMessage", u"ひとことメッセージ"},
        {"cmdSoundChange", u"参照"},
        {"chkHelp", u"すぐにヘルプファイルを読む"},
        {"cmdOK", u"OK"}};
    for (const auto &[name, shown] : expected) {
        // Looks in the option window first, then the dialog; names are unique across the two in
        // this list.
        auto *w = f.option()->findChild<QWidget *>(name);
        if (!w)
            w = dialog->findChild<QWidget *>(name);
        QVERIFY2(w, name);
        QCOMPARE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name),
                 QString::fromUtf16(shown));
    }
    dialog->close();
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // Closing a test's only window must not end the application while later tests still need it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Installed before any test builds a window, so every window is laid out in the same interface
    // font.
    shell::installUiFont();
    TestWindows t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_windows.moc"
