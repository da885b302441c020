#include "WholeOnScreen.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace horlane::platform {

namespace {
QMargins widgetMargins(const QWidget *window) {
    const QRect frame = window->frameGeometry(), inside = window->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}

// The frame's margins as the window system knows them now, none while there is no frame. The
// widget's own copy is brought up to date only by a move or resize reported to it, and a
// window manager that frames a window where it stands sends neither.
QMargins marginsNow(const QWidget *window) {
    if (const QWindow *handle = window->windowHandle())
        return handle->frameMargins();
    return widgetMargins(window);
}

// The margins of the frame a window will have: its own once the window manager has framed it;
// before that, those of our other framed windows, as the same window manager frames them alike.
QMargins expectedMargins(const QWidget *window) {
    const QMargins own = marginsNow(window);
    if (!own.isNull() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible())
            continue;
        const QMargins m = marginsNow(other);
        if (m.left() + m.right() > 0 && m.top() + m.bottom() > 0)
            return m;
    }
    return own;
}

// The frame a window will have. Its top-left is pos(), where Qt puts the frame: a place given
// before the window had a frame is kept for the frame once it has one. Its size is the frame's
// own once the window manager has framed the window; before that, the window's with the
// margins our other framed windows have, as the same window manager frames them alike.
QRect expectedFrame(const QWidget *window) {
    return QRect(window->pos(), window->geometry().marginsAdded(expectedMargins(window)).size());
}

QRect frameNow(const QWidget *window) {
    if (const QWindow *handle = window->windowHandle())
        return handle->frameGeometry();
    return window->frameGeometry();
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
    m_designed = m_window->pos();
    fitFrom(m_designed);
}

void WholeOnScreen::fitFrom(const QPoint &designed) {
    // Wayland keeps places to the compositor.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    const QRect frame(designed, expectedFrame(m_window).size());
    const QPoint place = openingPlace(frame, m_screens());
    m_fittedFrame = QRect(place, frame.size());
    m_fitted = true;
    // QWidget::move puts the window itself inside the frame by the margins the widget knows
    // of: none before it is framed, and none while it has not heard of a frame the window
    // system already has. A window manager would then frame it round the place, a title bar
    // higher; the native window asked for the frame's place leaves that to the window manager.
    QWindow *handle = m_window->windowHandle();
    const QMargins known = marginsNow(m_window);
    const bool frameAhead =
        known != widgetMargins(m_window) || (known.isNull() && !expectedMargins(m_window).isNull());
    if (handle && frameAhead) {
        if (frameNow(m_window).topLeft() != place)
            handle->setFramePosition(place);
    } else if (place != m_window->pos())
        m_window->move(place);
}

bool WholeOnScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window) {
        // Mapped, and framed by a window manager if there is one. The frame need not move
        // the window itself, so no event of the widget may tell; and a window manager may
        // have kept the window's own place and put the frame round it, over the edge.
        if (event->type() == QEvent::Expose && m_awaitingFrame && m_fitted &&
            !marginsNow(m_window).isNull()) {
            m_awaitingFrame = false;
            if (frameNow(m_window) != m_fittedFrame)
                fitFrom(m_designed);
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
        if (event->spontaneous())
            break;
        if (QWindow *handle = m_window->windowHandle())
            handle->installEventFilter(this);
        m_awaitingFrame = true;
        // Sent before the window is mapped: moved now, it appears in its place. A window never
        // moved is placed by Qt (a dialog centres itself on its owner in its own show event);
        // whoever shows it fits it after that.
        if (m_window->testAttribute(Qt::WA_Moved))
            fit();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // Framed with another frame than expected, or grown (a box laying its text out again).
        refitIfFrameChanged();
        break;
    default:
        break;
    }
    return false;
}

void WholeOnScreen::refitIfFrameChanged() {
    if (m_fitted && m_window->isVisible() && frameNow(m_window).size() != m_fittedFrame.size())
        fitFrom(m_designed);
}

} // namespace horlane::platform
