#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace horlane::platform {

// Qt ends the program by itself when its connection to the display breaks (a log-off without a
// session manager ends the X server first; a compositor or X server may crash): the X platform
// calls exit(1) from the event loop, Qt 6.4's Wayland platform _exit(1) from its reading
// thread, which runs no exit handler. Both first say so in a warning. That warning, and an
// exit() during the run that came without it, are the last moments our code runs, so while an
// object of this class lives either one calls `save` once, on the GUI thread; a warning on
// another thread waits there for the save. `save` must not touch the display: it is gone.
class DisplayLossSave {
public:
    explicit DisplayLossSave(std::function<void()> save);
    ~DisplayLossSave();
    DisplayLossSave(const DisplayLossSave &) = delete;
    DisplayLossSave &operator=(const DisplayLossSave &) = delete;

    // The warnings Qt's platforms give just before they end the program for a lost display.
    static bool isConnectionLoss(QtMsgType type, const QString &message);
};

} // namespace horlane::platform
