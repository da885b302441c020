#pragma once

#include "platform/WindowPlacement.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

class QScreen;
class QWidget;

namespace horlane::shell {

// Keeps our windows where the user can reach them: when one is shown, and when a screen goes
// away or changes size, a window the screens hardly show is brought back onto the nearest one.
// Windows the screens show enough of are left exactly where they are.
class ScreenKeeper : public QObject {
    Q_OBJECT
public:
    using Screens = std::function<QList<platform::ScreenArea>()>;
    using Mover = std::function<void(const QPoint &frameTopLeft)>;

    // screens: the screens now; every screen of the application when unset.
    explicit ScreenKeeper(Screens screens = {}, QObject *parent = nullptr);

    // Looks after a top-level window from now on, and at once if it is shown. mover puts its
    // frame's top-left corner somewhere; QWidget::move when unset.
    void watch(QWidget *window, Mover mover = {});
    // Brings the window back if the screens hardly show it.
    void keepReachable(QWidget *window);

public slots:
    // The screens changed: every shown window is looked at once the changes have settled.
    void screensChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followScreen(QScreen *screen);
    void keepAllReachable();

    Screens m_screens;
    QHash<QWidget *, Mover> m_windows;
    QTimer m_settle; // a screen change comes as several signals; act once
};

} // namespace horlane::shell
