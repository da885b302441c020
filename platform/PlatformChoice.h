#pragma once

#include <QByteArray>

namespace horlane::platform {

// What the environment says about the displays the program could run on.
struct DisplayEnvironment {
    QByteArray qpaPlatform;            // QT_QPA_PLATFORM
    bool platformArgument = false;     // -platform on the command line
    QByteArray waylandDisplay;         // WAYLAND_DISPLAY
    QByteArray waylandSocket;          // WAYLAND_SOCKET: a connection handed down by the compositor
    bool defaultWaylandSocket = false; // wayland-0 in XDG_RUNTIME_DIR, used when nothing is named
    QByteArray xDisplay;               // DISPLAY
};

// The Qt platform to run on, or empty to leave the choice to Qt. The user's own choice always
// stands. With both an X and a Wayland display, X (XWayland): only there can the clock place
// itself, stay above other windows and learn where it was dragged. Wayland when it is the only
// display, since Qt would otherwise try X alone.
QByteArray choosePlatform(const DisplayEnvironment &env);

// Reads the environment, the command line and the runtime folder.
DisplayEnvironment readDisplayEnvironment(int argc, char **argv);

} // namespace horlane::platform
