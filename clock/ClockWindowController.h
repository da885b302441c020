#pragma once

#include "ClockWindowSettings.h"

#include "platform/IWindowManager.h"
#include "shell/OptionPages.h"

#include <QObject>
#include <QRect>

#include <memory>

class QWidget;

namespace horlane::shell {
class FrmMain;
class ScreenKeeper;
class TrayAdapter;
} // namespace horlane::shell

namespace horlane::clock {

// The clock window itself: where it stands, whether it stays above the others, its menu and
// its notification-area icon. Help and exit are the application's: asked for by signal.
class ClockWindowController : public QObject {
    Q_OBJECT
public:
    // The options window is basic's; the top-most switch is on that page.
    ClockWindowController(shell::FrmMain *main, const shell::BasicPage &basic,
                          shell::TrayAdapter *tray, platform::IWindowManager *windowManager,
                          QObject *parent = nullptr);
    ~ClockWindowController() override;

    // Puts saved values into their owners; false when the check box can't take its state.
    bool restore(const ClockWindowSettings &s);
    // Both windows in the middle of the screen (in pixels), top-most off.
    void setFirstRunValues(const QRect &screen);
    ClockWindowSettings collect() const;

    void applyTopMost();
    // Keeps another of our windows (a dialog, the wizard) wholly on the screen it opens on.
    void keepOnScreen(QWidget *window);
    // The program icon on the windows and in the notification area.
    void addIcons();
    // One mouse code from the notification-area icon.
    void handleIconCode(int code);
    // Which of the open and close items the menu offers.
    void updateTrayItems();

signals:
    void helpRequested(QWidget *owner);
    void exitRequested();

private:
    shell::FrmMain *m_main;
    QWidget *m_option;    // the options window
    QCheckBox *m_topMost; // "常に手前に表示する"
    shell::TrayAdapter *m_tray;
    platform::IWindowManager *m_windowManager;
    std::unique_ptr<shell::ScreenKeeper> m_keeper; // where the program places its windows
    bool m_closeItemWanted = true; // what the item table says; shown only with a tray
};

} // namespace horlane::clock
