#pragma once

#include "WindowPlacement.h"

#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace horlane::platform {

// Every screen of the application now.
QList<ScreenArea> applicationScreens();

// Keeps a window that opens wholly on the screen it opens on, so every button of it can be
// reached (openingPlace): each time it is shown, and again when its frame changes size: when
// the window manager's frame around it becomes known, which on X11 comes only after the window
// is mapped, or when the window grows.
class WholeOnScreen : public QObject {
    Q_OBJECT
public:
    using Screens = std::function<QList<ScreenArea>()>;

    // Looks after a top-level window from now on; screens are every screen of the application
    // when unset. Lives as the window's child; a second call gives the same object.
    static WholeOnScreen *keep(QWidget *window, Screens screens = {});

    // Puts the window wholly on its screen now, moved the least from where it stands, judged by
    // its frame, or as our other framed windows are framed while the window manager has not
    // framed it yet. Once the real frame is known it is fitted again from the same place. A
    // window Qt places itself (a dialog never moved) is fitted only from the first call on.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WholeOnScreen(QWidget *window, Screens screens);
    void fitFrom(const QPoint &designed);
    void refitIfFrameChanged();

    QWidget *m_window;
    Screens m_screens;
    QPoint m_designed;   // where the frame was to stand before it was last fitted
    QRect m_fittedFrame; // where the frame was put when last fitted
    bool m_fitted = false;
    bool m_awaitingFrame = false; // shown, and not yet seen with a window manager's frame
};

} // namespace horlane::platform
