#pragma once

#include "IWindowManager.h"

#include <QHash>
#include <QObject>

namespace horlane::platform {

// The desktop's window manager. On X11 it is asked through the freedesktop window-manager
// hints; elsewhere through Qt's window flag on the existing native window, which Wayland
// compositors are free to ignore.
class DesktopWindowManager final : public QObject, public IWindowManager {
    Q_OBJECT
public:
    explicit DesktopWindowManager(QObject *parent = nullptr);

    void keepOffTaskbar(QWidget *window) override;
    void setKeptAbove(QWidget *window, bool above) override;
    bool placesWindows() const override { return !m_wayland; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Wish {
        bool offTaskbar = false;
        bool above = false;
    };
    Wish &wishFor(QWidget *window);

    bool m_x11 = false;
    bool m_wayland = false;
    QHash<QObject *, Wish> m_wishes;
};

} // namespace horlane::platform
