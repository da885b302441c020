#include "ClockApp.h"

#include "HelpCall.h"
#include "SettingsCodec.h"

#include "alarm/AlarmController.h"
#include "alarm/SoundTab.h"
#include "clock/ClockController.h"
#include "clock/ClockWindowController.h"
#include "platform/ProfileFile.h"
#include "shell/FrmDialog.h"
#include "shell/FrmMain.h"
#include "shell/FrmOption.h"
#include "shell/FrmSkin1.h"
#include "shell/Layout.h"
#include "shell/TrayAdapter.h"
#include "skin/SkinController.h"
#include "text/FixedText.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace horlane::core {

using platform::BoxButtons;
using platform::BoxIcon;
using platform::kAppTitle;
using text::text;

namespace {
constexpr char16_t kSecondCopy[] = u"【二重起動の防止】\r\n\r\nHorlane は既に起動されています。";
constexpr char kHelpFile[] = "horlane.html";
} // namespace

ClockApp::ClockApp(Services services, QObject *parent)
    : QObject(parent), m_s(std::move(services)), m_main(std::make_unique<shell::FrmMain>()),
      m_tray(std::make_unique<shell::TrayAdapter>()) {
    if (!m_s.quit)
        m_s.quit = [] { QCoreApplication::quit(); };
    m_help = new HelpCall(m_s.help, m_s.boxes, m_s.dataDirectory + QLatin1String(kHelpFile),
                          m_main.get(), this);

    // The options window is created, hidden, before start-up writes into its controls.
    m_option = std::make_unique<shell::FrmOption>();
    m_clock = std::make_unique<clock::ClockController>(m_main.get(), m_option->basicPage(),
                                                       m_option->worldPage(), m_s.clock,
                                                       m_s.clockChanges, m_s.boxes);
    // No task-bar button: the notification area is where the program lives.
    m_s.windowManager->keepOffTaskbar(m_main.get());
    m_s.windowManager->keepOffTaskbar(m_option.get());
    m_main->setPlaceReported(m_s.windowManager->placesWindows());

    m_skins = std::make_unique<skin::SkinController>(m_main.get(), m_option->skinPage(), m_s.boxes,
                                                     m_s.files);
    m_sound =
        std::make_unique<alarm::SoundTab>(m_option->soundPage(), m_s.sound, m_s.files, m_s.boxes);
    m_alarms = std::make_unique<alarm::AlarmController>(
        m_option->alarmPage(), m_sound.get(),
        alarm::AlarmServices{m_s.clock, m_s.boxes, m_s.sound, m_s.clockChanges});
    m_window = std::make_unique<clock::ClockWindowController>(m_main.get(), m_option->basicPage(),
                                                              m_tray.get(), m_s.windowManager);

    connect(m_skins.get(), &skin::SkinController::wizardOpening, m_window.get(),
            &clock::ClockWindowController::keepOnScreen);
    connect(m_clock.get(), &clock::ClockController::unknownZone, this, &ClockApp::exit);
    connect(m_window.get(), &clock::ClockWindowController::helpRequested, this,
            &ClockApp::showHelp);
    connect(m_window.get(), &clock::ClockWindowController::exitRequested, this, &ClockApp::exit);
    m_clock->tick();
}

ClockApp::~ClockApp() {
    if (m_dialog)
        delete m_dialog.data();
}

ClockApp::StartResult ClockApp::start() {
    if (m_dialog)
        delete m_dialog.data();
    m_settingsLoaded = true;

    // Probe: only whether the file opens matters.
    {
        QFile probe(m_s.settingsPath);
        if (!probe.open(QIODevice::ReadOnly))
            recovery();
    }

    if (m_settingsLoaded)
        restoreSettings();
    else
        setFirstRunValues();

    if (m_s.lock->anotherCopyRuns()) {
        m_s.boxes->show(nullptr, text(kSecondCopy), text(kAppTitle), BoxIcon::Exclamation,
                        BoxButtons::Ok);
        // Ends at once: nothing is saved, and the icon was never added.
        if (m_dialog)
            delete m_dialog.data();
        return StartResult::Refused;
    }

    // The window manager's close is refused in the clock window itself.
    m_window->applyTopMost();

    // Show the restored state at once rather than at the first timer tick.
    m_clock->tick();
    if (m_settingsLoaded)
        m_main->show();
    // The icons wait until the clock is on the screen: reading the first costs more than
    // building every window. The one in the notification area comes with them.
    QTimer::singleShot(0, this, [this] {
        if (!m_exiting)
            m_window->addIcons();
    });
    return StartResult::Running;
}

void ClockApp::restoreSettings() {
    platform::ProfileDocument doc;
    if (!platform::loadProfile(m_s.settingsPath, &doc)) {
        recovery();
        return;
    }
    const LoadResult loaded = LoadSettings(doc);
    const ClockSettings &s = loaded.settings;

    bool whole = loaded.failedKeys.isEmpty();
    whole &= m_window->restore(s.window);
    whole &= m_skins->restore(s.skins);
    whole &= m_clock->restore(s.clock);
    m_alarms->restore(s.alarms);
    m_sound->restore(s.sound);
    // However many values failed, the welcome dialog comes once.
    if (!whole)
        recovery();
}

void ClockApp::setFirstRunValues() {
    m_window->setFirstRunValues(m_s.screen ? m_s.screen() : shell::primaryScreenRect());
    m_clock->setFirstRunValues();
    m_sound->restoreDefaultSound();
}

ClockSettings ClockApp::collectSettings() const {
    return {m_window->collect(), m_skins->collect(), m_clock->collect(), m_alarms->collect(),
            m_sound->collect()};
}

void ClockApp::recovery() {
    m_settingsLoaded = false;
    m_main->hide();
    if (!m_dialog) {
        m_dialog = new shell::FrmDialog;
        m_s.windowManager->keepOffTaskbar(m_dialog.data());
        connect(m_dialog.data(), &shell::FrmDialog::okClicked, this, &ClockApp::welcomeOk);
        connect(m_dialog.data(), &shell::FrmDialog::closing, this, &ClockApp::showClockWindow);
        m_window->keepOnScreen(m_dialog.data());
    }
    m_dialog->show();
}

void ClockApp::welcomeOk() {
    if (!m_dialog)
        return;
    if (m_dialog->helpAsked())
        showHelp(m_dialog.data());
    m_dialog->close();
    showClockWindow();
}

void ClockApp::showClockWindow() {
    if (!m_exiting)
        shell::showRestored(m_main.get());
}

void ClockApp::showHelp(QWidget *owner) {
    m_help->show(owner);
}

bool ClockApp::saveSettings() {
    platform::ProfileDocument doc;
    // Lines we don't write (comments, other keys, alarms beyond the count) must survive.
    platform::loadProfile(m_s.settingsPath, &doc);
    SaveSettings(collectSettings(), doc);
    QString error;
    QString note;
    if (!platform::saveProfileAtomically(m_s.settingsPath, doc, &error, &note)) {
        std::fprintf(stderr, "horlane: settings not saved to %s: %s\n",
                     qUtf8Printable(m_s.settingsPath), qUtf8Printable(error));
        return false;
    }
    if (!note.isEmpty())
        std::fprintf(stderr, "horlane: %s\n", qUtf8Printable(note));
    return true;
}

void ClockApp::saveWithoutDisplay() {
    if (m_exiting || m_savedWithoutDisplay)
        return;
    m_savedWithoutDisplay = true;
    // Every value is held by its owner; the window's place is the one last reported to us.
    saveSettings();
}

void ClockApp::exit() {
    if (m_exiting)
        return;
    m_exiting = true;
    m_help->end();
    saveSettings();
    m_clock->stop();
    m_main->allowClose();
    m_main->close();
    m_option->close();
    m_skins->closeWizard();
    if (m_dialog)
        m_dialog->hide();
    m_tray->remove();
    m_s.quit();
}

} // namespace horlane::core
