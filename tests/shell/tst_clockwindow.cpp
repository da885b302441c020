#include "clock/ClockController.h"
#include "clock/ClockWindowController.h"
#include "core/ClockApp.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"
#include "shell/Layout.h"
#include "shell/TrayAdapter.h"

#include "StartedClock.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

using namespace horlane;
using namespace std::chrono;
using shell::trayCode::kLeftDoubleClick;
using shell::trayCode::kLeftUp;
using shell::trayCode::kRightDown;
using shell::trayCode::kRightUp;

namespace {

struct Fixture : StartedClock {
    bool trayArea = true;

    explicit Fixture(int heightTwips = 630, bool placesWindows = true)
        : StartedClock(sys_days{year{2000} / 6 / 1} + minutes{5} + seconds{3}) {
        windowManager.places = placesWindows;
        writeSaved({.heightTwips = heightTwips});
        start(services(), [this](core::ClockApp &a) {
            a.tray()->setAvailabilityProbe([this] { return trayArea; });
        });
    }

    // Picks a zone the way the list does when the user chooses an entry.
    void pick(const QString &entry) {
        QComboBox *cbo = ui().cboInternational;
        const int i = cbo->findText(entry);
        QVERIFY2(i >= 0, qPrintable(entry));
        cbo->setCurrentIndex(i);
        emit cbo->activated(i);
    }
};

const QString kTokyo = QStringLiteral("(GMT+09:00) 東京、大阪、札幌");
const QString kNewfoundland = QStringLiteral("(GMT-03:30) ニューファンドランド");
const QString kBombay = QStringLiteral("(GMT+05:30) ボンベイ、カルカッタ、ニューデリー");
const QString kArizona = QStringLiteral("(GMT-07:00) アリゾナ");
const QString kMountain = QStringLiteral("(GMT-07:00) 山地標準時（米国およびカナダ）");
const QString kNone = QStringLiteral("なし");

} // namespace

class TestClockWindow : public QObject {
    Q_OBJECT
private slots:
    void layoutInLogicalPixels();
    void labelsShowInsideTheFrame_data();
    void labelsShowInsideTheFrame();
    void screenReaders_readTheNamedWindowAndWhatShows_data();
    void screenReaders_readTheNamedWindowAndWhatShows();
    void menuItems_followTheWindowState_data();
    void menuItems_followTheWindowState();
    void rightReleaseOnIcon_popsUpTheMenu();
    void noNotificationArea_hidingIsNotOffered();
    void notificationAreaGone_hidingRefusedByAnyRoute_data();
    void notificationAreaGone_hidingRefusedByAnyRoute();
    void zoneChoice_data();
    void zoneChoice();
    void noneKeepsLabelAndOffsets();
    void daylightSavingFollowsTheZone();
    void unknownZone_endsTheProgramAfterSaving();
    void dragChangesPlaceInTwips();
    void placeNotReported_keepsThePlaceRead();
    void topMostKeepsPlaceAndSize();
    void minimizedWindow_isBroughtBack_data();
    void minimizedWindow_isBroughtBack();
    void windowManagerCloseIsRefused();
    void raisedFrame_drawnOnEverySide();
    void clockLines_partialRepaintsLeaveAWholePaint_data();
    void clockLines_partialRepaintsLeaveAWholePaint();
    void optionsWindow_opensOnWorldTabAndKeepsState();
    void exitRemovesTheIcon();
    void designFonts_renderInIpaPGothic_data();
    void designFonts_renderInIpaPGothic();
};

void TestClockWindow::layoutInLogicalPixels() {
    Fixture f;
    QCOMPARE(f.main()->size(), QSize(180, 42));
    QCOMPARE(f.main()->lblWhere->text(), QStringLiteral("現地時間"));
    QVERIFY(f.main()->windowFlags().testFlag(Qt::FramelessWindowHint));
    // A normal window kept off the task bar: a tool window would be hidden by some window
    // managers while another program is active.
    QCOMPARE(f.main()->windowFlags() & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(f.windowManager.offTaskbar.contains(f.main()));
    QVERIFY(f.windowManager.offTaskbar.contains(f.option()));
    QCOMPARE(f.main()->lblDateShow->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QVERIFY(f.main()->lblDateShow->font().bold());

    const QStringList captions = {"環境設定(&O)...", "Horlane のヘルプ(&H)...",
                                  "元の大きさに戻す(&M)", "タスクトレイに収納(&C)", "終了(&X)"};
    const QStringList keys = {"Ctrl+O", "Ctrl+H", "Ctrl+M", "Ctrl+C", "Ctrl+X"};
    const auto items = f.main()->mnuSet->actions();
    QCOMPARE(items.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(items[i]->text(), captions[i]);
        QCOMPARE(items[i]->shortcut().toString(), keys[i]);
    }
}

namespace {

// Where a label sits in the window, in pixels: its design place inside the 3-pixel frame.
QRect inWindow(const QWidget *window, const QWidget *label) {
    return QRect(label->mapTo(window, QPoint(0, 0)), label->size());
}

// Rows of the image holding pixels of the red caption colour (blended into the background).
QList<int> redRows(const QImage &image) {
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() - c.green() > 60 && c.green() == c.blue()) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

} // namespace

// A 630-twip window shows the local heading and line only; 1165 shows the world pair too.
void TestClockWindow::labelsShowInsideTheFrame_data() {
    QTest::addColumn<int>("heightTwips");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<bool>("worldShown");

    QTest::newRow("short") << 630 << QSize(180, 42) << false;
    QTest::newRow("tall") << 1165 << QSize(180, 78) << true;
}

void TestClockWindow::labelsShowInsideTheFrame() {
    QFETCH(int, heightTwips);
    QFETCH(QSize, windowSize);
    QFETCH(bool, worldShown);

    Fixture f(heightTwips);
    shell::FrmMain *w = f.main();
    // 「なし」 keeps the zone label, so there is text to peek out.
    w->lblWhereElse->setText(QStringLiteral("東京、大阪、札幌"));
    w->lblDateWorld->setText(QStringLiteral("2000/06/01 09:05"));
    QCOMPARE(w->size(), windowSize);

    // Design places in twips, from the inner corner: 45/30, 45/240, 45/555, 45/780.
    QCOMPARE(inWindow(w, w->lblWhere), QRect(6, 5, 49, 14));
    QCOMPARE(inWindow(w, w->lblDateShow), QRect(6, 19, 169, 17));
    QCOMPARE(inWindow(w, w->lblWhereElse), QRect(6, 40, 169, 14));
    QCOMPARE(inWindow(w, w->lblDateWorld), QRect(6, 55, 169, 17));

    // What each label can show: the whole of it, or nothing.
    for (QLabel *l : std::initializer_list<QLabel *>{w->lblWhere, w->lblDateShow})
        QCOMPARE(l->visibleRegion(), QRegion(l->rect()));
    for (QLabel *l : std::initializer_list<QLabel *>{w->lblWhereElse, w->lblDateWorld})
        QCOMPARE(l->visibleRegion(), worldShown ? QRegion(l->rect()) : QRegion());

    // And on the screen: red glyphs only in the heading rows (and the zone rows when tall),
    // the grey box of each line shown exactly where its label is.
    const QImage image = w->grab().toImage();
    QCOMPARE(image.size(), windowSize);
    const QList<int> red = redRows(image);
    QVERIFY(!red.isEmpty());
    for (int y : red) {
        const bool heading = y >= 5 && y < 19;
        const bool zone = worldShown && y >= 40 && y < 54;
        QVERIFY2(heading || zone,
                 qPrintable(QStringLiteral("red caption pixels in row %1").arg(y)));
    }
    QCOMPARE(red.last() >= 40, worldShown);
    const QColor grey(64, 64, 64);
    QCOMPARE(image.pixelColor(6, 19), grey);
    QCOMPARE(image.pixelColor(174, 35), grey);
    QVERIFY(image.pixelColor(5, 19) != grey);
    if (worldShown) {
        QCOMPARE(image.pixelColor(6, 55), grey);
        QCOMPARE(image.pixelColor(174, 71), grey);
    }
    // Nothing of the labels reaches the frame: its three outer pixels all round.
    for (int x = 0; x < windowSize.width(); ++x) {
        for (int d = 0; d < 3; ++d) {
            QVERIFY(image.pixelColor(x, d) != grey);
            QVERIFY(image.pixelColor(x, windowSize.height() - 1 - d) != grey);
        }
    }
    for (int y : red)
        QVERIFY(y >= 3 && y < windowSize.height() - 3);
}

namespace {
// The texts of the labels a screen reader finds showing under an accessible object, in order.
void shownTexts(QAccessibleInterface *a, QStringList *texts) {
    for (int i = 0; i < a->childCount(); ++i) {
        QAccessibleInterface *child = a->child(i);
        if (!child || child->state().invisible)
            continue;
        if (child->role() == QAccessible::StaticText)
            *texts << child->text(QAccessible::Name);
        shownTexts(child, texts);
    }
}
} // namespace

// Through the accessibility interface: the clock window is a window named after the program,
// and only the lines it shows are there to read; the rest come when a zone grows the window.
void TestClockWindow::screenReaders_readTheNamedWindowAndWhatShows_data() {
    QTest::addColumn<int>("heightTwips");
    QTest::addColumn<QString>("entry"); // a zone chosen afterwards, or none
    QTest::addColumn<QStringList>("shown");

    // "local" and "world" stand for the two clock lines' texts.
    const QString heading = QStringLiteral("現地時間");
    const QString local = QStringLiteral("local");
    const QString world = QStringLiteral("world");
    QTest::newRow("short, no zone") << 630 << QString() << QStringList{heading, local};
    QTest::newRow("short, Tokyo chosen: grown, all four")
        << 630 << kTokyo << QStringList{heading, local, QStringLiteral("東京、大阪、札幌"), world};
    QTest::newRow("tall, none chosen: shrunk, two") << 1165 << kNone << QStringList{heading, local};
    // 1000 twips shows the world line's upper half: it is on the screen.
    QTest::newRow("1000 twips: the world line in part")
        << 1000 << QString() << QStringList{heading, local, QString(), world};
}

void TestClockWindow::screenReaders_readTheNamedWindowAndWhatShows() {
    QFETCH(int, heightTwips);
    QFETCH(QString, entry);
    QFETCH(QStringList, shown);

    Fixture f(heightTwips);
    if (!entry.isEmpty())
        f.pick(entry);
    shell::FrmMain *w = f.main();
    QVERIFY(w->isVisible());
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(w);
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Horlane"));
    QCOMPARE(window->role(), QAccessible::Window);
    QVERIFY(!window->state().invisible);

    QVERIFY(!w->lblDateShow->text().isEmpty());
    QVERIFY(!w->lblDateWorld->text().isEmpty());
    shown.replaceInStrings(QRegularExpression(QStringLiteral("^local$")), w->lblDateShow->text());
    shown.replaceInStrings(QRegularExpression(QStringLiteral("^world$")), w->lblDateWorld->text());
    QStringList texts;
    shownTexts(window, &texts);
    QCOMPARE(texts, shown);
    // A label the screen reader skips is one the window cannot show.
    for (QLabel *l : w->findChildren<QLabel *>()) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(l);
        QVERIFY(a);
        QCOMPARE(a->state().invisible, l->visibleRegion().isEmpty());
    }
}

// Each event: "close"/"open" are the menu items, numbers are codes from the icon.
void TestClockWindow::menuItems_followTheWindowState_data() {
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("closeItem");
    QTest::addColumn<bool>("openItem");

    QTest::newRow("start") << QStringList{} << true << true << false;
    QTest::newRow("hidden by the item") << QStringList{"close"} << false << true << false;
    QTest::newRow("right release while hidden")
        << QStringList{"close", "517"} << false << false << true;
    QTest::newRow("restored by the item")
        << QStringList{"close", "517", "open"} << true << true << false;
    QTest::newRow("left release restores")
        << QStringList{"close", "517", "514"} << true << true << false;
    QTest::newRow("left release while shown") << QStringList{"514"} << true << true << false;
    QTest::newRow("right release while shown") << QStringList{"517"} << true << true << false;
    QTest::newRow("double-click does nothing")
        << QStringList{"close", "515"} << false << true << false;
    QTest::newRow("right press only raises")
        << QStringList{"close", "516"} << false << true << false;
}

void TestClockWindow::menuItems_followTheWindowState() {
    QFETCH(QStringList, events);
    QFETCH(bool, windowShown);
    QFETCH(bool, closeItem);
    QFETCH(bool, openItem);

    Fixture f;
    for (const QString &e : events) {
        if (e == u"close")
            f.main()->mnuCloseItem->trigger();
        else if (e == u"open")
            f.main()->mnuOpenItem->trigger();
        else
            f.app->window()->handleIconCode(e.toInt());
        f.main()->mnuSet->hide();
    }
    QCOMPARE(f.main()->isVisible(), windowShown);
    QCOMPARE(f.main()->mnuCloseItem->isVisible(), closeItem);
    QCOMPARE(f.main()->mnuOpenItem->isVisible(), openItem);
}

void TestClockWindow::rightReleaseOnIcon_popsUpTheMenu() {
    Fixture f;
    QCOMPARE(shell::TrayAdapter::codesFor(QSystemTrayIcon::Context),
             (QList<int>{kRightDown, kRightUp}));
    QCOMPARE(shell::TrayAdapter::codesFor(QSystemTrayIcon::Trigger), QList<int>{kLeftUp});
    QCOMPARE(shell::TrayAdapter::codesFor(QSystemTrayIcon::DoubleClick),
             QList<int>{kLeftDoubleClick});
    QVERIFY(shell::TrayAdapter::codesFor(QSystemTrayIcon::MiddleClick).isEmpty());

    f.app->window()->handleIconCode(kRightDown);
    QVERIFY(!f.main()->mnuSet->isVisible());
    f.app->window()->handleIconCode(kRightUp);
    QVERIFY(f.main()->mnuSet->isVisible());
    f.main()->mnuSet->hide();

    // Right button on the window pops it up too; the middle one does nothing.
    QTest::mouseClick(f.main(), Qt::MiddleButton, {}, QPoint(90, 5));
    QVERIFY(!f.main()->mnuSet->isVisible());
    QTest::mousePress(f.main(), Qt::RightButton, {}, QPoint(90, 25));
    QVERIFY(f.main()->mnuSet->isVisible());
    f.main()->mnuSet->hide();
}

void TestClockWindow::noNotificationArea_hidingIsNotOffered() {
    Fixture f;
    f.trayArea = false;
    emit f.main()->mnuSet->aboutToShow();
    QVERIFY(!f.main()->mnuCloseItem->isVisible());
    QVERIFY(!f.main()->mnuOpenItem->isVisible());
    // A notification area that turns up later brings the item back.
    f.trayArea = true;
    emit f.main()->mnuSet->aboutToShow();
    QVERIFY(f.main()->mnuCloseItem->isVisible());
}

// The notification area goes away after start, while the item still shows as offered.
void TestClockWindow::notificationAreaGone_hidingRefusedByAnyRoute_data() {
    QTest::addColumn<bool>("shortcut"); // Ctrl+C on the clock window, else the menu item
    QTest::addColumn<bool>("area");     // a notification area when it is triggered
    QTest::newRow("shortcut, area gone") << true << false;
    QTest::newRow("menu item, area gone") << false << false;
    QTest::newRow("shortcut, area there") << true << true;
    QTest::newRow("menu item, area there") << false << true;
}

void TestClockWindow::notificationAreaGone_hidingRefusedByAnyRoute() {
    QFETCH(bool, shortcut);
    QFETCH(bool, area);
    Fixture f;
    QTRY_VERIFY(f.app->tray()->isAdded());
    QVERIFY(f.main()->mnuCloseItem->isVisible());
    f.trayArea = area;
    if (shortcut) {
        f.main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.main()));
        QTest::keyClick(f.main(), Qt::Key_C, Qt::ControlModifier);
    } else {
        f.main()->mnuCloseItem->trigger();
    }
    // Hidden only when the icon is there to bring it back.
    QCOMPARE(f.main()->isVisible(), !area);
    QCOMPARE(f.main()->mnuCloseItem->isVisible(), area);
}

void TestClockWindow::zoneChoice_data() {
    QTest::addColumn<int>("heightBefore");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("heightAfter");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<bool>("dlsAllowed");
    QTest::addColumn<QString>("worldLine"); // UTC is 2000-06-01 00:05:03

    QTest::newRow("Tokyo grows a short window") << 630 << kTokyo << 1165 << "東京、大阪、札幌"
                                                << "9"
                                                << "0" << false << "2000/06/01 09:05";
    QTest::newRow("Newfoundland") << 630 << kNewfoundland << 1165 << "ニューファンドランド"
                                  << "-3"
                                  << "-30" << true << "2000/05/31 20:35";
    QTest::newRow("Bombay") << 1165 << kBombay << 1165 << "ボンベイ、カルカッタ"
                            << "5"
                            << "30" << false << "2000/06/01 05:35";
    QTest::newRow("exactly 900 counts as short") << 900 << kTokyo << 1165 << "東京、大阪、札幌"
                                                 << "9"
                                                 << "0" << false << "2000/06/01 09:05";
    QTest::newRow("1000 is left alone") << 1000 << kTokyo << 1000 << "東京、大阪、札幌"
                                        << "9"
                                        << "0" << false << "2000/06/01 09:05";
    QTest::newRow("none shrinks") << 1165 << kNone << 630 << ""
                                  << "0"
                                  << "0" << false << "2000/06/01 00:05";
}

void TestClockWindow::zoneChoice() {
    QFETCH(int, heightBefore);
    QFETCH(QString, entry);
    QFETCH(int, heightAfter);
    QFETCH(QString, label);
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(bool, dlsAllowed);
    QFETCH(QString, worldLine);

    Fixture f(heightBefore);
    QCOMPARE(f.ui().cboInternational->count(), 62);
    QCOMPARE(f.ui().cboInternational->currentIndex(), -1);
    f.pick(entry);
    QCOMPARE(f.main()->heightTwips(), heightAfter);
    QCOMPARE(f.main()->height(), qRound(heightAfter / 15.0));
    QCOMPARE(f.main()->lblWhereElse->text(), label);
    QCOMPARE(f.ui().lblAddHour->text(), hour);
    QCOMPARE(f.ui().lblAddMinute->text(), minute);
    QCOMPARE(f.ui().chkDLS->isEnabled(), dlsAllowed);
    // The world line shows the new zone at once.
    QCOMPARE(f.main()->lblDateWorld->text(), worldLine);
}

void TestClockWindow::noneKeepsLabelAndOffsets() {
    Fixture f;
    f.pick(kTokyo);
    f.pick(kNone);
    QCOMPARE(f.main()->heightTwips(), 630);
    QVERIFY(!f.ui().chkDLS->isEnabled());
    QCOMPARE(f.main()->lblWhereElse->text(), QStringLiteral("東京、大阪、札幌"));
    QCOMPARE(f.ui().lblAddHour->text(), QStringLiteral("9"));
    QCOMPARE(f.ui().lblAddMinute->text(), QStringLiteral("0"));
}

void TestClockWindow::daylightSavingFollowsTheZone() {
    Fixture f;
    f.option()->show();
    f.pick(kMountain);
    QTest::mouseClick(f.ui().chkDLS, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(f.ui().chkDLS->isChecked());
    f.app->clock()->tick();
    QCOMPARE(f.main()->lblDateWorld->text(), QStringLiteral("2000/05/31 18:05"));

    f.pick(kArizona);
    QVERIFY(f.ui().chkDLS->isChecked());
    QVERIFY(!f.ui().chkDLS->isEnabled());
    QCOMPARE(f.main()->lblDateWorld->text(), QStringLiteral("2000/05/31 17:05"));

    f.pick(kMountain);
    QVERIFY(f.ui().chkDLS->isEnabled());
    QCOMPARE(f.main()->lblDateWorld->text(), QStringLiteral("2000/05/31 18:05"));
}

void TestClockWindow::unknownZone_endsTheProgramAfterSaving() {
    Fixture f;
    f.app->clock()->chooseZone(QStringLiteral("(GMT+13:00) どこか"));
    QCOMPARE(f.boxes.shown.size(), 1);
    QCOMPARE(f.boxes.shown[0].text,
             QStringLiteral("エラーの発生:プログラムは強制終了されます (例外00002)"));
    QCOMPARE(f.boxes.shown[0].title, QStringLiteral("エラー:予期されていない動作"));
    QCOMPARE(f.boxes.shown[0].icon, platform::BoxIcon::None);
    QCOMPARE(f.quits, 1);
    QFile ini(f.dir.filePath("Horlane.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The height grew before the text was found unknown, and was saved like everything else.
    QVERIFY(ini.readAll().contains("\r\nHeight=1165\r\n"));
}

void TestClockWindow::dragChangesPlaceInTwips() {
    Fixture f(1165);
    QCOMPARE(f.main()->pos(), QPoint(200, 100));
    // Without a window manager the window follows the mouse itself.
    QTest::mousePress(f.main(), Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(247, 163), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.main(), &move);
    QTest::mouseRelease(f.main(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(f.main()->pos(), QPoint(237, 153));
    QCOMPARE(f.main()->leftTwips(), 237 * 15);
    QCOMPARE(f.main()->topTwips(), 153 * 15);
    QCOMPARE(f.main()->heightTwips(), 1165);
}

// Wayland: the compositor places and moves the window and never says where, so what the
// platform reports is no place at all; the file keeps the one it had.
void TestClockWindow::placeNotReported_keepsThePlaceRead() {
    Fixture f(630, false);
    f.main()->move(0, 0);
    QTest::mousePress(f.main(), Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(247, 163), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.main(), &move);
    QTest::mouseRelease(f.main(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(f.main()->topTwips(), 1500);
    QCOMPARE(f.main()->leftTwips(), 3000);
    f.app->exit();
    QFile ini(f.iniPath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().startsWith("[Position]\r\nTop=1500\r\nLeft=3000\r\n"));
}

void TestClockWindow::topMostKeepsPlaceAndSize() {
    Fixture f;
    f.option()->show();
    const QRect before = f.main()->geometry();
    // The same native window throughout: changing the stacking must not re-create it.
    const WId native = f.main()->winId();
    const Qt::WindowFlags flags = f.main()->windowFlags();
    QCOMPARE(f.windowManager.isKeptAbove(f.main()), false);
    QTest::mouseClick(f.ui().chkTopMost, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(f.windowManager.isKeptAbove(f.main()));
    QVERIFY(f.main()->isVisible());
    QCOMPARE(f.main()->geometry(), before);
    QTest::mouseClick(f.ui().chkTopMost, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!f.windowManager.isKeptAbove(f.main()));
    QCOMPARE(f.main()->geometry(), before);
    QCOMPARE(f.main()->winId(), native);
    QCOMPARE(f.main()->windowFlags(), flags);
    // Only the clock window is affected.
    QCOMPARE(f.windowManager.keptAbove.keys(), QList<const QWidget *>{f.main()});
}

// A window the window manager minimised has no task-bar button to come back from: the ways
// the program brings a window back also lift the minimisation.
void TestClockWindow::minimizedWindow_isBroughtBack_data() {
    QTest::addColumn<bool>("options");
    QTest::addColumn<QString>("how");
    QTest::newRow("options item") << true << "option";
    QTest::newRow("left release on the icon") << false << "514";
    QTest::newRow("restore item") << false << "open";
}

void TestClockWindow::minimizedWindow_isBroughtBack() {
    QFETCH(bool, options);
    QFETCH(QString, how);
    Fixture f;
    QWidget *w = options ? static_cast<QWidget *>(f.option()) : f.main();
    w->show();
    w->setWindowState(Qt::WindowMinimized);
    QVERIFY(w->isMinimized());
    if (how == "option")
        f.main()->mnuOptionItem->trigger();
    else if (how == "open")
        f.main()->mnuOpenItem->trigger();
    else
        f.app->window()->handleIconCode(how.toInt());
    QVERIFY(!w->isMinimized());
    QVERIFY(w->isVisible());
}

// The window's raised dialog frame: a light and a shadow line outside, a midlight and a dark
// one inside them, then a line of the button face.
void TestClockWindow::raisedFrame_drawnOnEverySide() {
    Fixture f(1165);
    shell::FrmMain *w = f.main();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (w->devicePixelRatio() != 1)
        QSKIP("at other scales the bevel's lines are one device pixel wide");
    const QImage shown = w->grab().toImage();
    QCOMPARE(shown.size(), w->size() * w->devicePixelRatio());
    const QPalette &pal = w->palette();
    const int right = w->width() - 1;
    const int bottom = w->height() - 1;
    const int midX = w->width() / 2;
    const int midY = w->height() / 2;
    const struct {
        QPoint at;
        QPalette::ColorRole role;
    } expected[] = {
        {{0, midY}, QPalette::Light},          {{midX, 0}, QPalette::Light},
        {{right, midY}, QPalette::Shadow},     {{midX, bottom}, QPalette::Shadow},
        {{1, midY}, QPalette::Midlight},       {{midX, 1}, QPalette::Midlight},
        {{right - 1, midY}, QPalette::Dark},   {{midX, bottom - 1}, QPalette::Dark},
        {{2, midY}, QPalette::Button},         {{midX, 2}, QPalette::Button},
        {{right - 2, midY}, QPalette::Button}, {{midX, bottom - 2}, QPalette::Button},
    };
    for (const auto &e : expected) {
        // The device pixel under the middle of the logical one.
        const qreal r = w->devicePixelRatio();
        const QPoint device(int((e.at.x() + 0.5) * r), int((e.at.y() + 0.5) * r));
        QVERIFY2(shown.pixel(device) == pal.color(e.role).rgb(),
                 qPrintable(QStringLiteral("pixel %1,%2 is %3, the frame's %4")
                                .arg(e.at.x())
                                .arg(e.at.y())
                                .arg(shown.pixelColor(device).name(), pal.color(e.role).name())));
    }
}

void TestClockWindow::clockLines_partialRepaintsLeaveAWholePaint_data() {
    QTest::addColumn<bool>("picture");
    QTest::newRow("plain") << false;
    QTest::newRow("under a picture") << true;
}

// The clock ticking on the screen, second by second and across a seconds switch, both lines
// shown: after each tick's partial repaints the window holds what a whole repaint draws. Run
// at every scale a desktop offers (tests/shell/CMakeLists.txt): at 1.5 the repainted cells
// grow to whole device pixels, over the boxes' borders. Under a background picture the
// picture shows again where the old digits were.
void TestClockWindow::clockLines_partialRepaintsLeaveAWholePaint() {
    QFETCH(bool, picture);
    Fixture f(1165);
    shell::FrmMain *w = f.main();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (picture) {
        QImage image(w->size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) * 5 % 256));
        }
        w->setPicture(QPixmap::fromImage(image));
    }
    f.pick(kNewfoundland);
    f.option()->show();
    auto settle = [] {
        QApplication::processEvents();
        QApplication::processEvents();
    };
    // Every device pixel of the window as the screen holds it. Here the window's backing store
    // is its screen; grabWindow() would read only its logical size of it, the top-left corner.
    auto screen = [w] {
        const QPaintDevice *d = w->backingStore()->paintDevice();
        if (d->devType() != QInternal::Image)
            return QImage();
        // A deep copy: the store's pixels go on changing.
        return static_cast<const QImage *>(d)->copy().convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(screen().size(), w->size() * w->devicePixelRatio());
    QTest::mouseClick(f.ui().chkSecShow, Qt::LeftButton, {}, QPoint(5, 5));
    for (int i = 0; i < 70; ++i) {
        if (i == 40 || i == 45)
            QTest::mouseClick(f.ui().chkSecShow, Qt::LeftButton, {}, QPoint(5, 5));
        f.clock.advance(seconds{i < 40 || i >= 45 ? 1 : 60});
        f.app->clock()->tick();
        settle();
        const QImage partial = screen();
        w->repaint();
        settle();
        const QImage whole = screen();
        if (partial != whole) {
            for (int y = 0; y < whole.height(); ++y) {
                for (int x = 0; x < whole.width(); ++x) {
                    if (partial.pixel(x, y) != whole.pixel(x, y))
                        QFAIL(qPrintable(QStringLiteral("at %1 (%2): device pixel %3,%4 is %5, "
                                                        "a whole repaint draws %6")
                                             .arg(w->lblDateShow->text(), w->lblDateWorld->text())
                                             .arg(x)
                                             .arg(y)
                                             .arg(partial.pixel(x, y), 0, 16)
                                             .arg(whole.pixel(x, y), 0, 16)));
                }
            }
        }
    }
}

void TestClockWindow::windowManagerCloseIsRefused() {
    Fixture f;
    QVERIFY(!f.main()->close());
    QVERIFY(f.main()->isVisible());
    QCOMPARE(f.quits, 0);
}

void TestClockWindow::optionsWindow_opensOnWorldTabAndKeepsState() {
    Fixture f;
    f.main()->mnuOptionItem->trigger();
    QVERIFY(f.option()->isVisible());
    QCOMPARE(f.option()->windowTitle(), QStringLiteral("各種設定"));
    QCOMPARE(f.ui().SSTab1->tabText(f.ui().SSTab1->currentIndex()), QStringLiteral("地域時計"));
    QCOMPARE(f.ui().SSTab1->count(), 4);
    f.ui().SSTab1->setCurrentIndex(0);
    f.ui().txtSound->setText(QStringLiteral("typed, not applied"));
    QTest::mouseClick(f.ui().cmdCancel, Qt::LeftButton);
    QVERIFY(!f.option()->isVisible());
    QVERIFY(f.main()->isVisible());
    f.main()->mnuOptionItem->trigger();
    QCOMPARE(f.ui().SSTab1->currentIndex(), 0);
    QCOMPARE(f.ui().txtSound->text(), QStringLiteral("typed, not applied"));
}

void TestClockWindow::exitRemovesTheIcon() {
    Fixture f;
    // The icon follows once the clock window is on the screen.
    QTRY_VERIFY(f.app->tray()->isAdded());
    QCOMPARE(f.main()->windowIcon().availableSizes(),
             QList<QSize>({{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    f.main()->mnuExitItem->trigger();
    QVERIFY(!f.app->tray()->isAdded());
    QCOMPARE(f.quits, 1);
}

void TestClockWindow::designFonts_renderInIpaPGothic_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("heading") << "frmMain"
                             << "lblWhere" << 9.0 << false;
    QTest::newRow("clock line") << "frmMain"
                                << "lblDateShow" << 9.75 << true;
    QTest::newRow("world line") << "frmMain"
                                << "lblDateWorld" << 9.75 << true;
    QTest::newRow("options") << "frmOption"
                             << "chkTopMost" << 9.0 << false;
    QTest::newRow("wizard title") << "frmSkin1"
                                  << "Label1(0)" << 12.0 << true;
    QTest::newRow("wizard band") << "frmSkin1"
                                 << "Label1(1)" << 9.0 << true;
}

void TestClockWindow::designFonts_renderInIpaPGothic() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    Fixture f;
    f.ui().cmdSkinWizard->click();
    QWidget *top = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == window)
            top = w;
    }
    QVERIFY(top);
    auto *w = top->findChild<QWidget *>(control);
    QVERIFY(w);
    QCOMPARE(w->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(w->font().pointSizeF(), points);
    QCOMPARE(w->font().bold(), bold);
    // What is drawn: the installed stand-in, not whatever the font fallback finds first.
    QCOMPARE(QFontInfo(w->font()).family(), QStringLiteral("IPAPGothic"));
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    shell::installUiFont();
    TestClockWindow t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_clockwindow.moc"
