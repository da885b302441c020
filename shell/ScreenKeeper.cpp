/*
 * Keeps watched top-level windows reachable on the current screens. A window is checked when it is
 * shown, through an event filter, and again when screens are added, removed or resized. Screen
 * signals only restart a zero-interval single-shot timer, so a burst of them leads to one pass
 * over the visible windows. Reachable windows are moved through their mover to the place
 * platform::reachablePlace gives; Whole windows are handed to platform::WholeOnScreen.
 */
#include "ScreenKeeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace horlane::shell {

ScreenKeeper::ScreenKeeper(Screens screens, QObject *parent)
    : QObject(parent),
      m_screens(screens ? std::move(screens) : Screens(platform::applicationScreens)) {
    m_settle.setSingleShot(true);
    // Each screen signal only restarts the timer; keepAllReachable runs once, after the pending
    // events of the burst are handled.
    m_settle.setInterval(0);
    connect(&m_settle, &QTimer::timeout, this, &ScreenKeeper::keepAllReachable);
    for (QScreen *s : QGuiApplication::screens())
        followScreen(s);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *s) {
        followScreen(s);
        screensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenKeeper::screensChanged);
}

void ScreenKeeper::followScreen(QScreen *screen) {
    connect(screen, &QScreen::geometryChanged, this, &ScreenKeeper::screensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenKeeper::screensChanged);
}

void ScreenKeeper::watch(QWidget *window, Mover mover, Rule rule) {
    // The filter and destroyed handler are attached only once per window; a second watch call only
    // replaces the mover and the rule.
    if (!m_windows.contains(window)) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this](QObject *gone) {
            // Half destroyed by now: compared only as the object it still is.
            m_windows.removeIf(
                [gone](const auto &entry) { return static_cast<QObject *>(entry.key()) == gone; });
        });
    }
    if (rule == Rule::Whole)
        platform::WholeOnScreen::keep(window, m_screens);
    m_windows.insert(
        window,
        {mover ? std::move(mover) : Mover([window](const QPoint &p) { window->move(p); }), rule});
    if (window->isVisible())
        keepReachable(window);
}

void ScreenKeeper::keepReachable(QWidget *window) {
    const auto it = m_windows.constFind(window);
    if (it == m_windows.constEnd())
        return;
    if (it->rule == Rule::Whole) {
        platform::WholeOnScreen::keep(window)->fit();
        return;
    }
    const QRect frame = window->frameGeometry();
    const QPoint place = platform::reachablePlace(frame, m_screens());
    // The mover is called only when the reachable place differs from where the frame already
    // stands.
    if (place != frame.topLeft())
        it->mover(place);
}

void ScreenKeeper::screensChanged() {
    m_settle.start();
}

void ScreenKeeper::keepAllReachable() {
    for (auto it = m_windows.constBegin(); it != m_windows.constEnd(); ++it) {
        if (it.key()->isVisible())
            keepReachable(it.key());
    }
}

bool ScreenKeeper::eventFilter(QObject *watched, QEvent *event) {
    // The show event comes before the window is mapped: moved now, it appears in its place.
    // A window kept whole is fitted by its own keeper, which also waits for its frame.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        auto *window = static_cast<QWidget *>(watched);
        // Only shows requested by the program count, not spontaneous ones from the window system.
        // A window missing from the hash would read as a default Watched, whose rule is Reachable.
        if (m_windows.value(window).rule == Rule::Reachable)
            keepReachable(window);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace horlane::shell
