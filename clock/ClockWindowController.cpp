/*
 * Connects the clock window's menu items, the top-most check box on the options page and the
 * notification-area icon's mouse codes to window actions, and keeps the menu's open and close
 * items consistent with whether the window is showing and whether a notification area exists.
 * m_closeItemWanted is the shared state: the open item, the close item and the icon handlers set
 * it, and updateTrayItems turns it into item visibility. Where the window manager lets the program
 * place windows, a ScreenKeeper pulls the clock and the options window back onto a screen. Place,
 * size and the top-most state move between the windows and ClockWindowSettings through restore,
 * setFirstRunValues and collect, all in twips.
 */
#include "ClockWindowController.h"

#include "WorldZones.h"

#include "platform/IMessageBoxes.h"
#include "platform/Twips.h"
#include "shell/FrmMain.h"
#include "shell/Layout.h"
#include "shell/ScreenKeeper.h"
#include "shell/TrayAdapter.h"
#include "text/FixedText.h"

#include <QCheckBox>
#include <QCursor>

namespace horlane::clock {

ClockWindowController::ClockWindowController(shell::FrmMain *main, const shell::BasicPage &basic,
                                             shell::TrayAdapter *tray,
                                             platform::IWindowManager *windowManager,
                                             QObject *parent)
    : QObject(parent), m_main(main), m_option(basic.window), m_topMost(basic.chkTopMost),
      m_tray(tray), m_windowManager(windowManager) {
    // The options window is shown restored first, because raise and activateWindow have no visible
    // effect on a hidden or minimized window.
    connect(m_main->mnuOptionItem, &QAction::triggered, this, [this] {
        shell::showRestored(m_option);
        m_option->raise();
        m_option->activateWindow();
    });
    connect(m_main->mnuHelpItem, &QAction::triggered, this, [this] { emit helpRequested(m_main); });
    // Opening the window means the next menu should offer close rather than open, so the flag is
    // set before the items are refreshed.
    connect(m_main->mnuOpenItem, &QAction::triggered, this, [this] {
        shell::showRestored(m_main);
        m_closeItemWanted = true;
        updateTrayItems();
    });
    connect(m_main->mnuCloseItem, &QAction::triggered, this, [this] {
        // The notification area may have gone since the item was last offered (Ctrl+C needs
        // no menu): without its icon a hidden clock could never come back.
        if (m_tray->isAreaAvailable())
            m_main->hide();
        else
            updateTrayItems();
    });
    // Showing and hiding of the menu items is redone each time the menu opens, so each popup
    // reflects the current tray state.
    connect(m_main->mnuExitItem, &QAction::triggered, this, &ClockWindowController::exitRequested);
    connect(m_main->mnuSet, &QMenu::aboutToShow, this, &ClockWindowController::updateTrayItems);
    connect(m_topMost, &QCheckBox::clicked, this, &ClockWindowController::applyTopMost);
    shell::keepTwoStatesByHand(m_topMost);
    connect(m_tray, &shell::TrayAdapter::iconCode, this, &ClockWindowController::handleIconCode);

    // A saved place on a monitor since unplugged, or a screen made smaller, must not lose
    // the clock: it has no task-bar button to bring it back by.
    if (m_windowManager->placesWindows()) {
        // Without this keeper m_keeper stays null, and keepOnScreen then does nothing.
        m_keeper = std::make_unique<shell::ScreenKeeper>();
        // The keeper hands back a corrected position in pixels; it is stored through the twip
        // setters so collect saves the corrected place.
        m_keeper->watch(m_main, [main = m_main](const QPoint &p) {
            main->setLeftTwips(platform::pixelsToTwips(p.x()));
            main->setTopTwips(platform::pixelsToTwips(p.y()));
        });
        // The options window gets no callback: only its on-screen position is corrected, and
        // nothing is recorded for saving.
        m_keeper->watch(m_option, {}, shell::ScreenKeeper::Rule::Whole);
    }
}

// Defined here rather than in the header so unique_ptr<ScreenKeeper> is destroyed where
// ScreenKeeper is a complete type.
ClockWindowController::~ClockWindowController() = default;

void ClockWindowController::keepOnScreen(QWidget *window) {
    if (m_keeper)
        m_keeper->watch(window, {}, shell::ScreenKeeper::Rule::Whole);
}

// Place and size are applied before the check box. Only the check box's result decides the return
// value.
bool ClockWindowController::restore(const ClockWindowSettings &s) {
    m_main->setTopTwips(s.top);
    m_main->setLeftTwips(s.left);
    m_main->setHeightTwips(s.height);
    m_main->setWidthTwips(s.width);
    return shell::setCheckState(m_topMost, s.topMost);
}

// Both centrings use integer twips for the clock. For example, a screen 20000 twips wide and the
// 2700-twip width put the left edge at the screen's x plus 8650 twips. The options window is moved
// in pixels, with its half-difference taken in floating point before converting back.
void ClockWindowController::setFirstRunValues(const QRect &screen) {
    using platform::pixelsToTwips;
    using platform::twipsToPixels;
    m_main->setHeightTwips(kShortHeight);
    m_main->setWidthTwips(2700);
    const int screenW = pixelsToTwips(screen.width());
    const int screenH = pixelsToTwips(screen.height());
    // The height is read back from the window after being set, so the centring uses whatever the
    // window actually reports.
    m_main->setTopTwips(pixelsToTwips(screen.y()) + (screenH - m_main->heightTwips()) / 2);
    m_main->setLeftTwips(pixelsToTwips(screen.x()) + (screenW - m_main->widthTwips()) / 2);
    const QSize opt = m_option->size();
    m_option->move(screen.x() + twipsToPixels((screenW - pixelsToTwips(opt.width())) / 2.0),
                   screen.y() + twipsToPixels((screenH - pixelsToTwips(opt.height())) / 2.0));
    m_topMost->setCheckState(Qt::Unchecked);
}

ClockWindowSettings ClockWindowController::collect() const {
    return {m_main->topTwips(), m_main->leftTwips(), m_main->heightTwips(), m_main->widthTwips(),
            shell::checkState(m_topMost)};
}

void ClockWindowController::applyTopMost() {
    // Only Checked keeps the window above; a partially checked box counts as off.
    m_windowManager->setKeptAbove(m_main, m_topMost->checkState() == Qt::Checked);
}

void ClockWindowController::addIcons() {
    const QIcon icon = shell::programIcon();
    m_main->setWindowIcon(icon);
    m_option->setWindowIcon(icon);
    // The menu items are refreshed right after the icon is added, because the close item's
    // visibility depends on the notification area existing.
    m_tray->add(icon, text::text(platform::kAppTitle));
    updateTrayItems();
}

void ClockWindowController::handleIconCode(int code) {
    using namespace shell::trayCode;
    switch (code) {
    case kLeftUp:
        shell::showRestored(m_main);
        m_closeItemWanted = true;
        break;
    case kRightDown:
        m_main->raise();
        m_main->activateWindow();
        break;
    case kRightUp:
        // The menu's open or close item follows the window's real visibility at the moment of the
        // right click.
        m_closeItemWanted = m_main->isVisible();
        // The menu sets its items as it opens.
        m_main->popupMenu(QCursor::pos());
        // Returns without refreshing: the menu's aboutToShow connection calls updateTrayItems as
        // it opens.
        return;
    default:
        break;
    }
    updateTrayItems();
}

void ClockWindowController::updateTrayItems() {
    // With no notification area, hiding would strand the window: don't offer it.
    const bool area = m_tray->isAreaAvailable();
    // When no notification area exists and the flag wants close, neither item is shown.
    m_main->mnuCloseItem->setVisible(m_closeItemWanted && area);
    m_main->mnuOpenItem->setVisible(!m_closeItemWanted);
}

} // namespace horlane::clock
