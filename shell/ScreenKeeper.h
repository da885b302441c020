#pragma once

#include "platform/WholeOnScreen.h"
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
// away or changes size. The clock, which people park partly off an edge, is brought back only
// when the screens hardly show it; a window with buttons to reach is kept wholly on its screen.
class ScreenKeeper : public QObject {
    Q_OBJECT
public:
    using Screens = std::function<QList<platform::ScreenArea>()>;
    using Mover = std::function<void(const QPoint &frameTopLeft)>;
    enum class Rule {
        Reachable, // moved only when the screens show less than a quarter of it
        Whole,     // wholly on the screen it opens on (platform::WholeOnScreen)
    };

    // screens: the screens now; every screen of the application when unset.
    explicit ScreenKeeper(Screens screens = {}, QObject *parent = nullptr);

    // Looks after a top-level window from now on by the rule, and at once if it is shown.
    // mover puts its frame's top-left corner somewhere; QWidget::move when unset.
    void watch(QWidget *window, Mover mover = {}, Rule rule = Rule::Reachable);
    // Brings the window back by its rule.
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
    struct Watched {
        Mover mover;
        Rule rule = Rule::Reachable;
    };
    QHash<QWidget *, Watched> m_windows;
    QTimer m_settle; // a screen change comes as several signals; act once
};

} // namespace horlane::shell
