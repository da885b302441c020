#include "core/ClockApp.h"
#include "platform/AppPaths.h"
#include "platform/DesktopHelpViewer.h"
#include "platform/DesktopWindowManager.h"
#include "platform/DisplayLossSave.h"
#include "platform/LazySoundPlayer.h"
#include "platform/LockFileInstanceLock.h"
#include "platform/PlatformChoice.h"
#include "platform/QtFileChooser.h"
#include "platform/QtMessageBoxes.h"
#include "platform/QtTranslations.h"
#include "platform/SignalBridge.h"
#include "platform/SystemClock.h"
#include "platform/TimerFdClockChanges.h"
#include "shell/Layout.h"

#include <QApplication>
#include <QFont>

#include <vector>

using namespace horlane;

int main(int argc, char *argv[]) {
    // The clock repaints a few glyphs a second. Through shared memory every repaint first
    // waits for the X server to let go of the last one, a round trip that wakes a second
    // thread; for so few pixels the plain image request is cheaper.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // On a Wayland desktop that also runs XWayland the clock goes to X, where it can stand
    // where it was left and stay on top. Told on the command line rather than through the
    // environment, so programs we start (the help viewer) make their own choice.
    const QByteArray platformName =
        platform::choosePlatform(platform::readDisplayEnvironment(argc, argv));
    std::vector<char *> args(argv, argv + argc);
    char platformOption[] = "-platform";
    QByteArray platformValue = platformName;
    if (!platformName.isEmpty() && !args.empty())
        args.insert(args.begin() + 1, {platformOption, platformValue.data()});
    int argCount = int(args.size());
    args.push_back(nullptr);
    QApplication app(argCount, args.data());
    QApplication::setApplicationName(QStringLiteral("Horlane"));
    QApplication::setOrganizationName(QString());
    // The clock hides into the notification area; closing windows never ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    shell::installUiFont();
    // Before anything can show a box: the refusal of a second copy comes first of all.
    platform::installJapaneseQtTexts(&app);

    platform::SystemClock clock;
    platform::QtMessageBoxes boxes;
    platform::DesktopHelpViewer help;
    platform::LockFileInstanceLock lock;
    platform::QtFileChooser files;
    platform::TimerFdClockChanges clockChanges;
    platform::DesktopWindowManager windowManager;
    const QString appDirectory = platform::AppDirectory();
    const QString dataDirectory = platform::DataDirectory(appDirectory);
    platform::LazySoundPlayer sound(platform::soundModulePath(appDirectory),
                                    dataDirectory + QLatin1String("horlane-chime.wav"));

    core::Services services;
    services.clock = &clock;
    services.boxes = &boxes;
    services.help = &help;
    services.lock = &lock;
    services.files = &files;
    services.clockChanges = &clockChanges;
    services.windowManager = &windowManager;
    services.sound = &sound;
    services.appDirectory = appDirectory;
    services.dataDirectory = dataDirectory;
    services.settingsPath = platform::settingsFilePath();

    // Caught from the very start. Start-up runs no event loop of its own except the box that
    // refuses a second copy: a stop while that box waits ends the copy at once, saving nothing.
    // Any other stop during start-up is acted on once it ends.
    platform::SignalBridge stopSignals;
    const QMetaObject::Connection refusedStop =
        QObject::connect(&stopSignals, &platform::SignalBridge::endRequested, &app,
                         [] { QCoreApplication::exit(0); });
    core::ClockApp clockApp(services);
    if (clockApp.start() == core::ClockApp::StartResult::Refused)
        return 0;
    QObject::disconnect(refusedStop);

    // The log-on ending, or being told to stop, saves exactly as the exit item does.
    QObject::connect(&stopSignals, &platform::SignalBridge::endRequested, &clockApp,
                     &core::ClockApp::exit);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &clockApp,
                     [&clockApp](QSessionManager &) { clockApp.exit(); });
    // Without a session manager a log-off ends the X server (or the compositor) first, and Qt
    // then ends the program itself: the settings are saved on the way out all the same.
    platform::DisplayLossSave displayLoss([&clockApp] { clockApp.saveWithoutDisplay(); });

    return QApplication::exec();
}
