// The windows that open (the welcome dialog, the options window, the skin wizard and a message
// box) on one screen of the size HORLANE_TEST_SCREEN gives in device pixels, at the scale
// QT_SCALE_FACTOR gives; CMakeLists.txt runs it for several small and scaled screens.
#include "OptionControls.h"
#include "platform/QtMessageBoxes.h"
#include "shell/FrmDialog.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"
#include "shell/FrmSkin1.h"
#include "skin/SkinController.h"

#include "StartedClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

using namespace horlane;
using namespace std::chrono;

namespace {

QSize g_deviceScreen;

QRect available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QRect globalRect(const QWidget *w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QString describe(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window with its frame stands wholly on the screen, or from the screen's top-left along
// a side where it is larger; it stands at its designed place when that lies on the screen, and
// has otherwise moved the least. Every button that fits is on the screen.
void checkWhole(const QWidget *window, const QPoint &designed,
                const QList<const QWidget *> &buttons) {
    const QRect frame = window->frameGeometry();
    const QRect room = available();
    const QString where =
        QStringLiteral("%1 at %2 on %3").arg(window->objectName(), describe(frame), describe(room));
    QVERIFY2(frame.size() != window->size(), "the test's screen gives windows a frame");
    const QRect designedFrame(designed, frame.size());
    if (room.contains(designedFrame)) {
        QVERIFY2(frame.topLeft() == designed, qPrintable(where + QStringLiteral(": not kept")));
        return;
    }
    const bool fitsAcross = frame.width() <= room.width();
    const bool fitsDown = frame.height() <= room.height();
    // The least move along each side.
    const int x = fitsAcross
                      ? std::clamp(designed.x(), room.left(), room.right() + 1 - frame.width())
                      : room.left();
    const int y = fitsDown
                      ? std::clamp(designed.y(), room.top(), room.bottom() + 1 - frame.height())
                      : room.top();
    QVERIFY2(frame.topLeft() == QPoint(x, y),
             qPrintable(where + QStringLiteral(", expected at %1,%2").arg(x).arg(y)));
    for (const QWidget *b : buttons) {
        const QRect r = globalRect(b);
        if ((fitsAcross || r.right() <= room.right()) && (fitsDown || r.bottom() <= room.bottom()))
            QVERIFY2(room.contains(r),
                     qPrintable(b->objectName() + QStringLiteral(" off the screen")));
    }
}

struct Clock : StartedClock {
    Clock() : StartedClock(sys_days{year{2000} / 6 / 1} + minutes{5}) {}
};

} // namespace

class TestOpeningFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The screen in logical pixels is the device's divided by the scale, rounded.
        const QScreen *s = QGuiApplication::primaryScreen();
        const QSizeF device = QSizeF(s->geometry().size()) * s->devicePixelRatio();
        QVERIFY(std::abs(device.width() - g_deviceScreen.width()) < s->devicePixelRatio());
        QVERIFY(std::abs(device.height() - g_deviceScreen.height()) < s->devicePixelRatio());
    }

    void welcome_opensWhollyOnTheScreen() {
        Clock c;
        c.start(); // no settings file: a first run
        shell::FrmDialog *dialog = c.app->frmDialog();
        QVERIFY(dialog && dialog->isVisible());
        checkWhole(dialog, QPoint(350, 269), {dialog->cmdOK, dialog->chkHelp});
    }

    void optionsAndWizard_openWhollyOnTheScreen() {
        Clock c;
        c.writeSaved({});
        c.start();
        shell::FrmOption *option = c.option();
        const OptionControls oc(option);
        c.main()->mnuOptionItem->trigger();
        QVERIFY(option->isVisible());
        checkWhole(option, QPoint(277, 232), {oc.cmdCancel, oc.cmdSkinWizard});

        QTest::mouseClick(oc.cmdSkinWizard, Qt::LeftButton);
        shell::FrmSkin1 *wizard = c.app->skins()->wizard();
        QVERIFY(wizard && wizard->isVisible());
        checkWhole(wizard, QPoint(168, 241), {wizard->cmdNext, wizard->cmdCancel, wizard->cmdBack});
    }

    // A box centred on its owner, the clock, as far as the screen lets it.
    void messageBox_centredOnTheClock_whollyOnTheScreen_data() {
        QTest::addColumn<QPoint>("clockCentre"); // in thousandths of the screen
        QTest::newRow("in the middle: centred") << QPoint(500, 500);
        QTest::newRow("parked in the bottom-right corner") << QPoint(1000, 1000);
        QTest::newRow("parked in the top-left corner") << QPoint(0, 0);
    }

    void messageBox_centredOnTheClock_whollyOnTheScreen() {
        QFETCH(QPoint, clockCentre);
        const QRect room = available();
        QWidget clock(nullptr, Qt::Window | Qt::FramelessWindowHint);
        clock.setFixedSize(180, 42);
        clock.move(room.x() + room.width() * clockCentre.x() / 1000 - 90,
                   room.y() + room.height() * clockCentre.y() / 1000 - 21);
        clock.show();
        QRect frame;
        QRect button;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            frame = box->frameGeometry();
            button = globalRect(box->buttons().constFirst());
            box->buttons().constFirst()->click();
        });
        platform::QtMessageBoxes boxes;
        boxes.show(&clock, QStringLiteral(u"【2000/6/1 9:5】\r\n\r\nwake up"),
                   QStringLiteral("Horlane"), platform::BoxIcon::Information,
                   platform::BoxButtons::Ok);
        QVERIFY(!frame.isNull());
        const QString where = describe(frame) + QStringLiteral(" on ") + describe(room);
        QVERIFY2(room.contains(frame), qPrintable(where));
        QVERIFY(room.contains(button));
        // Centred on the clock unless the screen's edge is nearer than half the box.
        const QPoint off = frame.center() - clock.frameGeometry().center();
        const bool roomAround =
            room.contains(QRect(QPoint(0, 0), frame.size())
                              .translated(clock.frameGeometry().center() -
                                          QPoint(frame.width() / 2, frame.height() / 2)));
        if (roomAround)
            QVERIFY2(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2, qPrintable(where));
    }
};

int main(int argc, char **argv) {
    const QList<QByteArray> size = qgetenv("HORLANE_TEST_SCREEN").split('x');
    g_deviceScreen = size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize(1024, 768);
    // One screen of that size, with window frames as a window manager draws them.
    QTemporaryFile config;
    if (!config.open())
        return 1;
    config.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "small",
        "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,
        "dpr": 1}]})")
                     .arg(g_deviceScreen.width())
                     .arg(g_deviceScreen.height())
                     .toUtf8());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestOpeningFit t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_openingfit.moc"
