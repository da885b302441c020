/*
 * Table-driven Qt tests for three pure helpers of the platform module. choosePlatform turns a
 * DisplayEnvironment into a platform plugin list, or an empty array when Qt should decide.
 * reachablePlace brings a saved window frame back onto the screens when too little of it shows.
 * openingPlace shifts a window that is opening so that as much of it as fits lies on one screen's
 * available area. Each _data slot fills rows of screens, frame and expected top-left; its partner
 * fetches them, compares the exact point, then checks a geometric property of the result that
 * holds whatever the numbers. A ScreenArea pairs a whole screen rectangle with its available
 * rectangle, in logical pixels.
 */
#include "platform/PlatformChoice.h"
#include "platform/WindowPlacement.h"

#include <QTest>

using horlane::platform::ScreenArea;
using Screens = QList<ScreenArea>;

// Registers DisplayEnvironment with the meta-type system so QTest::addColumn and QFETCH can carry
// it as a data column.
Q_DECLARE_METATYPE(horlane::platform::DisplayEnvironment)

namespace {
// Two monitors side by side, each with a 30-pixel panel along its bottom.
const ScreenArea kLeft{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 738)};
// kRight starts where kLeft ends, so the two together span x 0 to 2047 with the same free height
// of 738.
const ScreenArea kRight{QRect(1024, 0, 1024, 768), QRect(1024, 0, 1024, 738)};
// A smaller one below the left, starting at x 200.
const ScreenArea kBelow{QRect(200, 768, 800, 600), QRect(200, 768, 800, 600)};
// A quarter of this frame's area is 180 x 42 / 4 = 1890 pixels, the threshold used by the
// reachable-place rows.
const QSize kClock(180, 42);

// A whole screen of width x height device pixels at a scale, in the logical pixels windows
// are placed in (rounded as Qt rounds them), with a panel of panelHeight along its bottom.
ScreenArea scaled(int width, int height, qreal scale, int panelHeight = 0) {
    // For example scaled(1024, 768, 3) gives 341 x 256, because 1024 / 3 = 341.33 rounds down and
    // 768 / 3 is exactly 256.
    const QRect whole(0, 0, qRound(width / scale), qRound(height / scale));
    // Only the bottom edge moves, so scaled(1024, 768, 1, 30) has its free area ending at y 738.
    return {whole, whole.adjusted(0, 0, 0, -panelHeight)};
}

// The windows that open, at their designed places, in logical pixels; framed as a window
// manager frames a dialog (a 24-pixel title bar, 4-pixel borders) or bare.
const QRect kWelcome(350, 269, 344, 204);
// kWelcome spans x 350 to 693 and y 269 to 472, and kWizard ends at y 241 + 264 = 505.
const QRect kWizard(168, 241, 432, 264);
const QRect kOptions(277, 232, 330, 314);
QRect framed(const QRect &client) {
    // The top-left stays put while width grows by the two 4-pixel borders and height by the title
    // bar plus the bottom border; kWelcome's 344 x 204 becomes 352 x 232.
    return client.adjusted(0, 0, 8, 28);
}
} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void choosePlatform_data();
    void choosePlatform();
    void reachablePlace_data();
    void reachablePlace();
    void keptPlaces_areLeftAlone();
    void openingPlace_data();
    void openingPlace();
};

// The rows give the expected precedence. Any user choice, a non-empty platform variable or
// -platform, yields empty so nothing is imposed. Wayland, known by a display name, an inherited
// socket descriptor or the default socket, together with an X display yields "xcb;wayland", X
// first. Wayland alone yields "wayland". X alone or nothing yields empty and leaves the choice to
// Qt.
void TestPlacement::choosePlatform_data() {
    using horlane::platform::DisplayEnvironment;
    QTest::addColumn<DisplayEnvironment>("env");
    QTest::addColumn<QByteArray>("chosen");

    // Parameters follow the aggregate order of DisplayEnvironment's members, so each row reads as
    // one call.
    auto env = [](QByteArray qpa, bool arg, QByteArray wayland, QByteArray socketFd,
                  bool defaultSocket, QByteArray x) {
        return DisplayEnvironment{qpa, arg, wayland, socketFd, defaultSocket, x};
    };
    QTest::newRow("wayland and X: X")
        << env("", false, "wayland-0", "", false, ":0") << QByteArray("xcb;wayland");
    QTest::newRow("an inherited wayland connection and X: X")
        << env("", false, "", "5", false, ":1") << QByteArray("xcb;wayland");
    QTest::newRow("the default wayland socket and X: X")
        << env("", false, "", "", true, ":0") << QByteArray("xcb;wayland");
    QTest::newRow("wayland only: wayland")
        << env("", false, "wayland-1", "", false, "") << QByteArray("wayland");
    QTest::newRow("the default wayland socket only: wayland")
        << env("", false, "", "", true, "") << QByteArray("wayland");
    QTest::newRow("X only: Qt's own choice") << env("", false, "", "", false, ":0") << QByteArray();
    QTest::newRow("nothing: Qt's own choice (and its message)")
        << env("", false, "", "", false, "") << QByteArray();
    QTest::newRow("the user's wayland wins over both")
        << env("wayland", false, "wayland-0", "", false, ":0") << QByteArray();
    QTest::newRow("the user's xcb stands")
        << env("xcb", false, "wayland-0", "", false, ":0") << QByteArray();
    QTest::newRow("the user's offscreen with wayland only")
        << env("offscreen", false, "wayland-0", "", false, "") << QByteArray();
    QTest::newRow("-platform on the command line wins")
        << env("", true, "wayland-0", "", false, ":0") << QByteArray();
    // Same environment as the first row; it shows that an empty platform string counts as unset
    // rather than as a choice.
    QTest::newRow("an empty QT_QPA_PLATFORM is no choice")
        << env("", false, "wayland-0", "", false, ":0") << QByteArray("xcb;wayland");
}

void TestPlacement::choosePlatform() {
    QFETCH(horlane::platform::DisplayEnvironment, env);
    QFETCH(QByteArray, chosen);
    QCOMPARE(horlane::platform::choosePlatform(env), chosen);
}

// Expected places are the least move that puts the whole frame on the nearest screen's free area.
// For example, the first row clamps 2000,2000 on the left screen to 1024 - 180 = 844 and 738 - 42
// = 696.
void TestPlacement::reachablePlace_data() {
    QTest::addColumn<Screens>("screens");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("place");

    const Screens both{kLeft, kRight};
    const Screens left{kLeft};
    // Top=30000, Left=30000 twips on one 1024x768 screen: 18x7 of the corner would show.
    QTest::newRow("far off to the bottom right: into the corner")
        << left << QRect(QPoint(2000, 2000), kClock) << QPoint(1024 - 180, 738 - 42);
    QTest::newRow("on the right monitor, now gone: the least move onto the left")
        << left << QRect(QPoint(1300, 300), kClock) << QPoint(1024 - 180, 300);
    QTest::newRow("above the top: straight down")
        << left << QRect(QPoint(500, -400), kClock) << QPoint(500, 0);
    QTest::newRow("off the left: straight right")
        << left << QRect(QPoint(-170, 100), kClock) << QPoint(0, 100);
    // 22 x 42 = 924 pixels show, under the 1890 quarter, so the frame is pulled in.
    QTest::newRow("an eighth showing at the right edge: in")
        << left << QRect(QPoint(1024 - 22, 100), kClock) << QPoint(1024 - 180, 100);
    // 44 x 42 = 1848 pixels show, still just below the 1890 quarter.
    QTest::newRow("just under a quarter showing: in")
        << left << QRect(QPoint(1024 - 44, 100), kClock) << QPoint(1024 - 180, 100);
    QTest::newRow("under the panel only: up into the free area")
        << left << QRect(QPoint(300, 760), kClock) << QPoint(300, 738 - 42);
    QTest::newRow("nearest of two: the right one")
        << both << QRect(QPoint(1900, 900), kClock) << QPoint(2048 - 180, 738 - 42);
    QTest::newRow("nearest of two: the left one")
        << both << QRect(QPoint(-500, 200), kClock) << QPoint(0, 200);
    // The frame at x 20 to 199 and y 1200 to 1241 touches neither screen. A 180-pixel move right
    // lands it inside kBelow, which spans y 768 to 1367, while reaching kLeft's free area would
    // take 504 pixels up, so kBelow is nearer.
    QTest::newRow("in the gap beside a smaller screen: onto the nearer")
        << Screens{kLeft, kBelow} << QRect(QPoint(20, 1200), kClock) << QPoint(200, 1200);
    // At 1500 x 900 it is larger than the 1024 x 738 free area both ways, so both edges go to the
    // free area's top-left.
    QTest::newRow("larger than the screen: its corner at the top left")
        << left << QRect(QPoint(3000, 3000), QSize(1500, 900)) << QPoint(0, 0);
    // Only the height is too large, so y goes to 0 and x stays at 400, where the 300-pixel width
    // already fits.
    QTest::newRow("taller only: top edge, nearest column")
        << left << QRect(QPoint(400, 2000), QSize(300, 1000)) << QPoint(400, 0);
    QTest::newRow("no screens: left alone")
        << Screens{} << QRect(QPoint(5000, 5000), kClock) << QPoint(5000, 5000);
    // A 0 x 0 frame at x 5000 is brought to x 1023, the last column inside the screen, while y 10
    // is already inside.
    QTest::newRow("an empty frame off the screen: its corner in")
        << left << QRect(QPoint(5000, 10), QSize(0, 0)) << QPoint(1023, 10);
}

// After the exact comparison, any frame that was moved, is non-empty and fits the 1024 x 738 free
// size used by these screens must end wholly inside some screen's available area.
void TestPlacement::reachablePlace() {
    QFETCH(Screens, screens);
    QFETCH(QRect, frame);
    QFETCH(QPoint, place);
    QCOMPARE(horlane::platform::reachablePlace(frame, screens), place);
    // Wherever it goes, it is then whole on a screen's free area, or kept.
    const QRect moved(place, frame.size());
    if (place != frame.topLeft() && !frame.isEmpty() && frame.width() <= 1024 &&
        frame.height() <= 738) {
        bool whole = false;
        for (const ScreenArea &s : screens)
            whole = whole || s.available.contains(moved);
        QVERIFY2(whole, "moved, but not wholly onto a screen");
    }
}

// At least a quarter shown, on one screen or across two: the saved place stands exactly.
void TestPlacement::keptPlaces_areLeftAlone() {
    struct Case {
        const char *name;
        Screens screens;
        QRect frame;
    };
    const Case cases[] = {
        {"wholly on the left", {kLeft}, QRect(QPoint(100, 100), kClock)},
        {"wholly on the second monitor", {kLeft, kRight}, QRect(QPoint(1500, 400), kClock)},
        {"exactly a quarter at the right edge", {kLeft}, QRect(QPoint(1024 - 45, 50), kClock)},
        {"a quarter in the corner", {kLeft}, QRect(QPoint(1024 - 90, 768 - 21), kClock)},
        {"over the panel", {kLeft}, QRect(QPoint(300, 768 - 42), kClock)},
        {"half above the top", {kLeft}, QRect(QPoint(300, -21), kClock)},
        {"astride two monitors", {kLeft, kRight}, QRect(QPoint(1024 - 90, 200), kClock)},
        // Less than a quarter on each monitor, more than a quarter on the two together.
        {"a little on each of two", {kLeft, kRight}, QRect(QPoint(1024 - 60, 768 - 15), kClock)},
    };
    for (const Case &c : cases) {
        // This checks the case's own premise first and names the case on failure. It multiplies by
        // 4 rather than dividing the area, so nothing is rounded, and widens to qint64 so width
        // times height cannot overflow int.
        QVERIFY2(4 * horlane::platform::visibleArea(c.frame, c.screens) >=
                     qint64(c.frame.width()) * c.frame.height(),
                 c.name);
        QCOMPARE(horlane::platform::reachablePlace(c.frame, c.screens), c.frame.topLeft());
    }
}

// Rows use common displays at scale factors. Where the frame fits, the expected place is the least
// move onto the screen; where it is larger along a side, that side starts at the free area's
// top-left.
void TestPlacement::openingPlace_data() {
    QTest::addColumn<Screens>("screens");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("place");

    const Screens small2{scaled(1024, 768, 2)};    // 512 x 384
    const Screens small3{scaled(1024, 768, 3)};    // 341 x 256
    const Screens laptop2{scaled(1366, 768, 2)};   // 683 x 384
    const Screens hd15{scaled(1280, 720, 1.5)};    // 853 x 480
    const Screens vga{scaled(640, 480, 1)};        // 640 x 480
    const Screens panel{scaled(1024, 768, 1, 30)}; // free down to 738
    const Screens two{kLeft, kRight};

    QTest::newRow("welcome, 1024x768 x2: the least move up and left")
        << small2 << kWelcome << QPoint(512 - 344, 384 - 204);
    // The 344-pixel width exceeds the 341 available, so x goes to 0, while y becomes 256 - 204 =
    // 52.
    QTest::newRow("welcome, 1024x768 x3, wholly off: in, wider than the screen")
        << small3 << kWelcome << QPoint(0, 256 - 204);
    QTest::newRow("welcome, 1366x768 x2") << laptop2 << kWelcome << QPoint(683 - 344, 384 - 204);
    QTest::newRow("welcome, 1280x720 x1.5, bare: fits, kept")
        << hd15 << kWelcome << QPoint(350, 269);
    // Framed, the window is 232 tall and would end at 269 + 232 = 501, past 480, so y becomes 248
    // while x 350 still fits.
    QTest::newRow("welcome, 1280x720 x1.5, framed: up by the frame")
        << hd15 << framed(kWelcome) << QPoint(350, 480 - 232);
    // 350 + 344 = 694 passes the 640 width, so x becomes 296; the bottom at 472 is within 480, so
    // y stays.
    QTest::newRow("welcome, 640x480: left only") << vga << kWelcome << QPoint(640 - 344, 269);
    QTest::newRow("wizard, 1024x768 x2") << small2 << kWizard << QPoint(512 - 432, 384 - 264);
    QTest::newRow("wizard, 1024x768 x3: larger both ways, the corner")
        << small3 << kWizard << QPoint(0, 0);
    QTest::newRow("wizard, 1366x768 x2: up only") << laptop2 << kWizard << QPoint(168, 384 - 264);
    QTest::newRow("wizard, 1280x720 x1.5: up only") << hd15 << kWizard << QPoint(168, 480 - 264);
    // 25 pixels below the screen: the quarter kept for the clock would leave it there.
    QTest::newRow("wizard, 640x480: up 25") << vga << kWizard << QPoint(168, 480 - 264);
    QTest::newRow("wizard, 640x480, framed: up by the frame too")
        << vga << framed(kWizard) << QPoint(168, 480 - 292);
    QTest::newRow("options, 1024x768: kept exactly") << panel << kOptions << QPoint(277, 232);
    QTest::newRow("options, 640x480, framed: up")
        << vga << framed(kOptions) << QPoint(277, 480 - 342);
    QTest::newRow("just inside the free area: kept")
        << panel << QRect(QPoint(0, 738 - 204), kWelcome.size()) << QPoint(0, 738 - 204);
    // 535 + 204 = 739 passes the free bottom of 738 by one row.
    QTest::newRow("over the panel by a pixel: up by one")
        << panel << QRect(QPoint(10, 738 - 203), kWelcome.size()) << QPoint(10, 738 - 204);
    QTest::newRow("above and left of the screen: down and right")
        << panel << QRect(QPoint(-30, -5), kWelcome.size()) << QPoint(0, 0);
    // The frame starts at x 924, so 100 pixels lie on the left and 244 on the right; it moves
    // wholly onto the right at x 1024.
    QTest::newRow("astride two monitors, mostly on the right: onto the right")
        << two << QRect(QPoint(1024 - 100, 300), kWelcome.size()) << QPoint(1024, 300);
    // From x 724, 300 pixels lie on the left and 44 on the right, so it ends flush with the left
    // screen at 1024 - 344 = 680.
    QTest::newRow("astride two monitors, mostly on the left: onto the left")
        << two << QRect(QPoint(1024 - 300, 300), kWelcome.size()) << QPoint(1024 - 344, 300);
    QTest::newRow("wholly on the second monitor: kept")
        << two << QRect(QPoint(1500, 100), kWizard.size()) << QPoint(1500, 100);
    // The frame starts below kBelow's bottom at 1368, so it moves to x 200 and up to 1368 - 204 =
    // 1164.
    QTest::newRow("beside a smaller screen, on none: onto the nearer")
        << Screens{kLeft, kBelow} << QRect(QPoint(20, 1500), kWelcome.size())
        << QPoint(200, 1368 - 204);
    QTest::newRow("no screens: left alone") << Screens{} << kWelcome << kWelcome.topLeft();
}

// Beyond the exact point, on the screen openingScreen picks, the part inside the available area
// must be as wide and as tall as the smaller of frame and room. For the welcome window on the
// 341-wide screen the shown width is 341.
void TestPlacement::openingPlace() {
    QFETCH(Screens, screens);
    QFETCH(QRect, frame);
    QFETCH(QPoint, place);
    QCOMPARE(horlane::platform::openingPlace(frame, screens), place);
    // Without screens there is no room to index, so only the exact comparison applies.
    if (screens.isEmpty())
        return;
    // Wherever it stands, the screen it opens on shows all of it that fits: whole when it
    // fits, or from the free area's top-left along a side where it doesn't.
    const QRect moved(place, frame.size());
    const QRect room = screens[horlane::platform::openingScreen(frame, screens)].available;
    const QRect shown = moved.intersected(room);
    QCOMPARE(shown.width(), std::min(frame.width(), room.width()));
    QCOMPARE(shown.height(), std::min(frame.height(), room.height()));
}

// No application object is made, since the helpers take only rectangles and environment values.
QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
