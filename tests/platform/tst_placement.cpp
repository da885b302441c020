#include "platform/PlatformChoice.h"
#include "platform/WindowPlacement.h"

#include <QTest>

using horlane::platform::ScreenArea;
using Screens = QList<ScreenArea>;

Q_DECLARE_METATYPE(horlane::platform::DisplayEnvironment)

namespace {
// Two monitors side by side, each with a 30-pixel panel along its bottom.
const ScreenArea kLeft{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 738)};
const ScreenArea kRight{QRect(1024, 0, 1024, 768), QRect(1024, 0, 1024, 738)};
// A smaller one below the left, starting at x 200.
const ScreenArea kBelow{QRect(200, 768, 800, 600), QRect(200, 768, 800, 600)};
const QSize kClock(180, 42);
} // namespace

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void choosePlatform_data();
    void choosePlatform();
    void reachablePlace_data();
    void reachablePlace();
    void keptPlaces_areLeftAlone();
};

void TestPlacement::choosePlatform_data() {
    using horlane::platform::DisplayEnvironment;
    QTest::addColumn<DisplayEnvironment>("env");
    QTest::addColumn<QByteArray>("chosen");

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
    QTest::newRow("an empty QT_QPA_PLATFORM is no choice")
        << env("", false, "wayland-0", "", false, ":0") << QByteArray("xcb;wayland");
}

void TestPlacement::choosePlatform() {
    QFETCH(horlane::platform::DisplayEnvironment, env);
    QFETCH(QByteArray, chosen);
    QCOMPARE(horlane::platform::choosePlatform(env), chosen);
}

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
    QTest::newRow("an eighth showing at the right edge: in")
        << left << QRect(QPoint(1024 - 22, 100), kClock) << QPoint(1024 - 180, 100);
    QTest::newRow("just under a quarter showing: in")
        << left << QRect(QPoint(1024 - 44, 100), kClock) << QPoint(1024 - 180, 100);
    QTest::newRow("under the panel only: up into the free area")
        << left << QRect(QPoint(300, 760), kClock) << QPoint(300, 738 - 42);
    QTest::newRow("nearest of two: the right one")
        << both << QRect(QPoint(1900, 900), kClock) << QPoint(2048 - 180, 738 - 42);
    QTest::newRow("nearest of two: the left one")
        << both << QRect(QPoint(-500, 200), kClock) << QPoint(0, 200);
    QTest::newRow("in the gap beside a smaller screen: onto the nearer")
        << Screens{kLeft, kBelow} << QRect(QPoint(20, 1200), kClock) << QPoint(200, 1200);
    QTest::newRow("larger than the screen: its corner at the top left")
        << left << QRect(QPoint(3000, 3000), QSize(1500, 900)) << QPoint(0, 0);
    QTest::newRow("taller only: top edge, nearest column")
        << left << QRect(QPoint(400, 2000), QSize(300, 1000)) << QPoint(400, 0);
    QTest::newRow("no screens: left alone")
        << Screens{} << QRect(QPoint(5000, 5000), kClock) << QPoint(5000, 5000);
    QTest::newRow("an empty frame off the screen: its corner in")
        << left << QRect(QPoint(5000, 10), QSize(0, 0)) << QPoint(1023, 10);
}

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
        QVERIFY2(4 * horlane::platform::visibleArea(c.frame, c.screens) >=
                     qint64(c.frame.width()) * c.frame.height(),
                 c.name);
        QCOMPARE(horlane::platform::reachablePlace(c.frame, c.screens), c.frame.topLeft());
    }
}

QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
