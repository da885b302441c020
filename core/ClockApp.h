#pragma once

#include "ClockSettings.h"

#include "platform/IClock.h"
#include "platform/IClockChanges.h"
#include "platform/IFileChooser.h"
#include "platform/IHelpViewer.h"
#include "platform/IInstanceLock.h"
#include "platform/IMessageBoxes.h"
#include "platform/ISoundPlayer.h"
#include "platform/IWindowManager.h"
#include "shell/FrmDialog.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

namespace horlane::alarm {
class AlarmController;
class SoundTab;
} // namespace horlane::alarm
namespace horlane::clock {
class ClockController;
class ClockWindowController;
} // namespace horlane::clock
namespace horlane::skin {
class SkinController;
}
namespace horlane::shell {
class FrmMain;
class FrmOption;
class TrayAdapter;
} // namespace horlane::shell

namespace horlane::core {

class HelpCall;

// The outside world, handed in so tests can replace every part of it.
struct Services {
    platform::IClock *clock = nullptr;
    platform::IMessageBoxes *boxes = nullptr;
    platform::IHelpViewer *help = nullptr;
    platform::IInstanceLock *lock = nullptr;
    platform::IFileChooser *files = nullptr;
    platform::IClockChanges *clockChanges = nullptr; // unset: the clock is looked at every few s
    platform::IWindowManager *windowManager = nullptr;
    platform::ISoundPlayer *sound = nullptr;
    QString appDirectory;          // ends in a separator
    QString dataDirectory;         // the help page and default sound; ends in a separator
    QString settingsPath;          // Horlane.ini
    std::function<QRect()> screen; // the screen in pixels; the primary screen when unset
    std::function<void()> quit;    // ends the event loop
};

// Builds the windows and the controllers of the clock, the alarms and the skins, and runs the
// start-up sequence (with the welcome dialog and help), the save and the exit. Each setting
// is restored by, and collected from, the controller that owns it.
class ClockApp : public QObject {
    Q_OBJECT
public:
    explicit ClockApp(Services services, QObject *parent = nullptr);
    ~ClockApp() override;

    enum class StartResult { Running, Refused };
    // The load step of the clock window. Refused means another copy runs: end, saving nothing.
    StartResult start();

    // Collects every value from its owner and writes the file. False when the write failed.
    bool saveSettings();
    ClockSettings collectSettings() const;
    // Saves, closes every window and ends the program.
    void exit();
    // The display has gone and Qt is ending the program: saves as exit() does, once, without
    // touching a window. Nothing when exit() has saved already.
    void saveWithoutDisplay();
    void showHelp(QWidget *owner);

    shell::FrmMain *frmMain() const { return m_main.get(); }
    shell::FrmOption *frmOption() const { return m_option.get(); }
    shell::FrmDialog *frmDialog() const { return m_dialog.data(); }
    shell::TrayAdapter *tray() const { return m_tray.get(); }
    clock::ClockController *clock() const { return m_clock.get(); }
    clock::ClockWindowController *window() const { return m_window.get(); }
    alarm::AlarmController *alarms() const { return m_alarms.get(); }
    alarm::SoundTab *sound() const { return m_sound.get(); }
    skin::SkinController *skins() const { return m_skins.get(); }
    bool settingsLoaded() const { return m_settingsLoaded; }

private:
    void restoreSettings();
    void setFirstRunValues();
    void recovery();
    void welcomeOk();
    void showClockWindow();

    Services m_s;
    std::unique_ptr<shell::FrmMain> m_main;
    std::unique_ptr<shell::FrmOption> m_option;
    QPointer<shell::FrmDialog> m_dialog;
    std::unique_ptr<shell::TrayAdapter> m_tray;
    std::unique_ptr<clock::ClockController> m_clock;
    std::unique_ptr<clock::ClockWindowController> m_window;
    std::unique_ptr<skin::SkinController> m_skins;
    std::unique_ptr<alarm::SoundTab> m_sound;
    std::unique_ptr<alarm::AlarmController> m_alarms;
    HelpCall *m_help;

    bool m_settingsLoaded = true;
    bool m_exiting = false;
    bool m_savedWithoutDisplay = false;
};

} // namespace horlane::core
