#include "WholeOnScreen.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace horlane::platform {

namespace {
// The frame a window will have. Its top-left is pos(), where Qt puts the frame: a place given
// before the window had a frame is kept for the frame once it has one. Its size is the frame's
// own once the window manager has framed the window; before that, the window's with the
// margins our other framed windows have, as the same window manager frames them alike.
QRect expectedFrame(const QWidget *window) {
    QSize size = window->frameGeometry().size();
    if (size == window->size() && !window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        for (const QWidget *other : QApplication::topLevelWidgets()) {
            if (other == window || !other->isVisible())
                continue;
            const QSize margins = other->frameGeometry().size() - other->size();
            if (!margins.isEmpty()) {
                size += margins;
                break;
            }
        }
    }
    return QRect(window->pos(), size);
}
} // namespace

QList<ScreenArea> applicationScreens() {
    QList<ScreenArea> areas;
    for (const QScreen *s : QGuiApplication::screens())
        areas.append({s->geometry(), s->availableGeometry()});
    return areas;
}

WholeOnScreen::WholeOnScreen(QWidget *window, Screens screens)
    : QObject(window), m_window(window),
      m_screens(screens ? std::move(screens) : Screens(applicationScreens)) {
    setObjectName(QStringLiteral("wholeOnScreen"));
    window->installEventFilter(this);
}

WholeOnScreen *WholeOnScreen::keep(QWidget *window, Screens screens) {
    if (auto *kept = window->findChild<WholeOnScreen *>(QString(), Qt::FindDirectChildrenOnly))
        return kept;
    return new WholeOnScreen(window, std::move(screens));
}

void WholeOnScreen::fit() {
    // Wayland keeps places to the compositor.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    const QRect frame = expectedFrame(m_window);
    const QPoint place = openingPlace(frame, m_screens());
    if (place != frame.topLeft())
        m_window->move(place);
    m_fittedFrame = frame.size();
    m_fitted = true;
}

bool WholeOnScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Sent before the window is mapped: moved now, it appears in its place. A window never
        // moved is placed by Qt (a dialog centres itself on its owner in its own show event);
        // whoever shows it fits it after that.
        if (!event->spontaneous() && m_window->testAttribute(Qt::WA_Moved))
            fit();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager framed it with another frame than expected, or the window grew
        // (a box laying its text out again).
        if (m_fitted && m_window->isVisible() && m_window->frameGeometry().size() != m_fittedFrame)
            fit();
        break;
    default:
        break;
    }
    return false;
}

} // namespace horlane::platform
