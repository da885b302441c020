/*
 * Tests ScreenKeeper, which moves the windows it watches back onto the screen areas that a given
 * function lists. It acts when a window is shown, and after screensChanged for windows already
 * shown. The first two tests hand it two 1024x768 areas side by side. The rest start the clock
 * from a saved file whose place is in twips, 15 to a pixel as these tests reckon it, and check the
 * clock, the options window and the wizard.
 */
#include "OptionControls.h"
#include "core/ClockApp.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"
#include "shell/FrmSkin1.h"
#include "shell/ScreenKeeper.h"
#include "skin/SkinController.h"

#include "StartedClock.h"

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace horlane;
using namespace std::chrono;
using platform::ScreenArea;

namespace {

// Whole and available area alike, so the two screens span x 0 to 2047 with no gaps.
const ScreenArea kLeft{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)};
const ScreenArea kRight{QRect(1024, 0, 1024, 768), QRect(1024, 0, 1024, 768)};

// A plain frameless window, so its frame is its geometry on every platform.
std::unique_ptr<QWidget> window(const QPoint &at) {
    auto w = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    w->setFixedSize(180, 42);
    w->move(at);
    return w;
}

// The clock started from a saved file with its place in twips.
struct Clock : StartedClock {
    // writeSaved comes before start so that the start reads the saved place; the Wayland test
    // passes places as false.
    Clock(int top, int left, bool places = true)
        : StartedClock(sys_days{year{2000} / 6 / 1} + minutes{5}) {
        windowManager.places = places;
        writeSaved({.topTwips = top, .leftTwips = left});
        start();
    }
};

QRect screenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class TestScreenKeeper : public QObject {
    Q_OBJECT
private slots:
    void shownWindow_isBroughtOnlyWhenHardlyShown_data();
    void shownWindow_isBroughtOnlyWhenHardlyShown();
    void screenGone_bringsShownWindowsBack_hiddenOnesWhenShown();
    void clock_savedOffScreen_opensWhollyOnTheScreen_andSavesThere();
    void clock_savedAQuarterOn_staysExactly();
    void clock_onWayland_placeLeftAsSaved();
    void optionsAndWizard_keptReachableWhenShown();
};

// Traces: 2003 leaves 45 of the 180 pixels on screen, a quarter, so it stays; 2100 is wholly off,
// and the least move puts the right edge at 2047, x 1868; y 1500 lies below both, and x 200 lies
// over the left screen, so y becomes 768 - 42 = 726.
void TestScreenKeeper::shownWindow_isBroughtOnlyWhenHardlyShown_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("shownAt");
    QTest::newRow("on the second monitor: kept") << QPoint(1500, 300) << QPoint(1500, 300);
    QTest::newRow("a quarter off the right: kept") << QPoint(2048 - 45, 300) << QPoint(2003, 300);
    QTest::newRow("past the right: the least move") << QPoint(2100, 300) << QPoint(2048 - 180, 300);
    QTest::newRow("below both: up onto the nearer") << QPoint(200, 1500) << QPoint(200, 768 - 42);
}

void TestScreenKeeper::shownWindow_isBroughtOnlyWhenHardlyShown() {
    QFETCH(QPoint, at);
    QFETCH(QPoint, shownAt);
    // The function is asked for the screen list each time the keeper needs it.
    shell::ScreenKeeper keeper([] { return QList<ScreenArea>{kLeft, kRight}; });
    auto w = window(at);
    keeper.watch(w.get());
    // Watching alone moves nothing; the move waits for the show.
    QCOMPARE(w->pos(), at); // nothing happens to a hidden window
    w->show();
    QCOMPARE(w->pos(), shownAt);
}

void TestScreenKeeper::screenGone_bringsShownWindowsBack_hiddenOnesWhenShown() {
    QList<ScreenArea> screens{kLeft, kRight};
    // Captured by reference, so reassigning screens below changes what the keeper sees.
    shell::ScreenKeeper keeper([&screens] { return screens; });
    auto shown = window(QPoint(1500, 300));
    auto hidden = window(QPoint(1600, 400));
    QPoint movedTo;
    // With a mover given, the window only moves if the mover moves it, which is why this one calls
    // move.
    keeper.watch(shown.get(), [&](const QPoint &p) {
        movedTo = p;
        shown->move(p);
    });
    keeper.watch(hidden.get());
    shown->show();
    QCOMPARE(shown->pos(), QPoint(1500, 300));

    screens = {kLeft};
    keeper.screensChanged();
    keeper.screensChanged(); // several signals for one change: acted on once, later
    // Straight after the two signals the window has not moved yet; QTRY_COMPARE then lets the
    // event loop run until it has.
    QCOMPARE(shown->pos(), QPoint(1500, 300));
    // x 1500 lay on the removed right screen; the least move puts the right edge at 1023, so x is
    // 844 and y stays 300.
    QTRY_COMPARE(shown->pos(), QPoint(1024 - 180, 300));
    QCOMPARE(movedTo, QPoint(1024 - 180, 300)); // through the window's own mover
    QCOMPARE(hidden->pos(), QPoint(1600, 400));
    hidden->show();
    // Moved only now, at its show: x 1600 becomes 844, and y 400 stays because it fits.
    QCOMPARE(hidden->pos(), QPoint(1024 - 180, 400));
}

// The issue's own measurement: Top=30000, Left=30000 showed 18x7 pixels of the clock.
void TestScreenKeeper::clock_savedOffScreen_opensWhollyOnTheScreen_andSavesThere() {
    // 30000 twips are 2000 pixels each way, far past the screen's corner.
    Clock c(30000, 30000);
    shell::FrmMain *main = c.app->frmMain();
    QVERIFY(main->isVisible());
    const QRect area = screenArea();
    QVERIFY2(area.contains(main->frameGeometry()), "the clock is not wholly on the screen");
    // The least move: into the bottom-right corner.
    QCOMPARE(main->frameGeometry().bottomRight(), area.bottomRight());
    // Its twips follow, so the exit saves where it now stands.
    QCOMPARE(c.app->collectSettings().window.left, main->pos().x() * 15);
    QCOMPARE(c.app->collectSettings().window.top, main->pos().y() * 15);
}

void TestScreenKeeper::clock_savedAQuarterOn_staysExactly() {
    const QRect area = screenArea();
    // 180x42 pixels: a quarter is 45 pixels of its width at the right edge.
    const int left = (area.right() + 1 - 45) * 15;
    const int top = 100 * 15;
    Clock c(top, left);
    // A quarter shown is enough: no move, and the saved twips come back unchanged.
    QCOMPARE(c.app->frmMain()->pos(), QPoint(left / 15, top / 15));
    QCOMPARE(c.app->collectSettings().window.left, left);
    QCOMPARE(c.app->collectSettings().window.top, top);
}

// Wayland keeps places to the compositor: the saved place is not ours to change.
void TestScreenKeeper::clock_onWayland_placeLeftAsSaved() {
    // With places false, the saved 30000 twips pass through untouched.
    Clock c(30000, 30000, false);
    QCOMPARE(c.app->collectSettings().window.left, 30000);
    QCOMPARE(c.app->collectSettings().window.top, 30000);
}

void TestScreenKeeper::optionsAndWizard_keptReachableWhenShown() {
    Clock c(1500, 1500);
    shell::FrmOption *option = c.app->frmOption();
    const OptionControls oc(option);
    // Put far off the screen before its first show; the menu item shows it, and the keeper then
    // brings it wholly onto the screen.
    option->move(5000, 5000);
    c.app->frmMain()->mnuOptionItem->trigger();
    QVERIFY(option->isVisible());
    QVERIFY(screenArea().contains(option->frameGeometry()));

    QTest::mouseClick(oc.cmdSkinWizard, Qt::LeftButton);
    shell::FrmSkin1 *wizard = c.app->skins()->wizard();
    QVERIFY(wizard && wizard->isVisible());
    wizard->hide();
    // Off to the left only, so only x is corrected to the area's left; y 200 already fits and
    // stays.
    wizard->move(-3000, 200);
    wizard->show();
    QCOMPARE(wizard->frameGeometry().left(), screenArea().left());
    QCOMPARE(wizard->pos().y(), 200);
}

QTEST_MAIN(TestScreenKeeper)
#include "tst_screenkeeper.moc"
