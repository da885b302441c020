#pragma once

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

} // namespace horlane::platform
