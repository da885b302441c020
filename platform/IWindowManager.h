#pragma once

#include <QHash>
#include <QObject>

class QWidget;

namespace horlane::platform {

// Where our windows stand among the desktop's other windows.
class IWindowManager {
public:
    virtual ~IWindowManager() = default;
    // Keeps a top-level window out of the task bar and the pager, every time it is shown.
    virtual void keepOffTaskbar(QWidget *window) = 0;
    // Keeps the window above all others, or lets it back among them. The native window stays
    // the same one: no unmapping, no flicker.
    virtual void setKeptAbove(QWidget *window, bool above) = 0;
    // Whether windows stand where the program puts them and report where they are moved.
    // Wayland keeps the place on the screen to the compositor.
    virtual bool placesWindows() const = 0;
};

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
