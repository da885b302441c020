#pragma once

#include "ClockSettings.h"

#include "clock/ClockTick.h"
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
#include <optional>

namespace horlane::platform {
class WakeScheduler;
}

namespace horlane::skin {
class SkinController;
} // namespace horlane::skin
namespace horlane::alarm {
class AlarmController;
}

namespace horlane::shell {
class FrmMain;
class FrmOption;
class ScreenKeeper;
class TrayAdapter;
} // namespace horlane::shell

namespace horlane::core {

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

// Owns the windows and wires their behaviour: start-up, the tick, the menu, the icon,
// the zone choice, the welcome dialog and the save at exit.
class ClockApp : public QObject {
    Q_OBJECT
public:
    explicit ClockApp(Services services, QObject *parent = nullptr);
    ~ClockApp() override;

    enum class StartResult { Running, Refused };
    // The load step of the clock window. Refused means another copy runs: end, saving nothing.
    StartResult start();

    void tick();
    // Collects every value from its owner and writes the file. False when the write failed.
    bool saveSettings();
    // Saves, closes every window and ends the program.
    void exit();
    void showHelp(QWidget *owner);
    void handleIconCode(int code);
    void chooseZone(const QString &entryText);

    shell::FrmMain *frmMain() const { return m_main.get(); }
    shell::FrmOption *frmOption() const { return m_option.get(); }
    shell::FrmDialog *frmDialog() const { return m_dialog.data(); }
    shell::TrayAdapter *tray() const { return m_tray.get(); }
    alarm::AlarmController *alarms() const { return m_alarms.get(); }
    bool settingsLoaded() const { return m_settingsLoaded; }
    const QString &showSeconds() const { return m_showSeconds; }
    skin::SkinController *skins() const { return m_skins.get(); }
    const SkinTable &skinTable() const;
    const QString &currentSkinPath() const;
    bool isExiting() const { return m_exiting; }

    ClockSettings collectSettings() const;

private:
    void restoreSettings();
    void setFirstRunValues();
    void recovery();
    void welcomeOk();
    void showClockWindow();
    void applyTopMost();
    void addIcons();
    void updateTrayItems();
    QRect screenRect() const;

    Services m_s;
    std::unique_ptr<shell::FrmMain> m_main;
    std::unique_ptr<shell::FrmOption> m_option;
    QPointer<shell::FrmDialog> m_dialog;
    std::unique_ptr<shell::TrayAdapter> m_tray;
    platform::WakeScheduler *m_wake = nullptr; // times tmrDateTime to the next change
    std::optional<clock::TickInput> m_shown;   // what the clock lines were last made from
    std::unique_ptr<skin::SkinController> m_skins;
    std::unique_ptr<alarm::AlarmController> m_alarms;
    std::unique_ptr<shell::ScreenKeeper> m_keeper; // where the program places its windows

    bool m_settingsLoaded = true;
    bool m_exiting = false;
    bool m_closeItemWanted = true; // what the item table says; shown only with a tray
    QString m_showSeconds = QStringLiteral("0");
};

} // namespace horlane::core
