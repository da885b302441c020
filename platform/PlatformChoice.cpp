#include "PlatformChoice.h"

#include <QtGlobal>

#include <cstring>
#include <sys/stat.h>

namespace horlane::platform {

QByteArray choosePlatform(const DisplayEnvironment &env) {
    // Qt ignores an empty QT_QPA_PLATFORM, and so do we.
    if (!env.qpaPlatform.isEmpty() || env.platformArgument)
        return {};
    const bool wayland =
        !env.waylandDisplay.isEmpty() || !env.waylandSocket.isEmpty() || env.defaultWaylandSocket;
    const bool x = !env.xDisplay.isEmpty();
    if (wayland && x)
        // Should the X server not answer after all, Qt goes on to the next in the list.
        return QByteArrayLiteral("xcb;wayland");
    if (wayland)
        return QByteArrayLiteral("wayland");
    return {};
}

DisplayEnvironment readDisplayEnvironment(int argc, char **argv) {
    DisplayEnvironment env;
    env.qpaPlatform = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            env.platformArgument = true;
    }
    env.waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    env.waylandSocket = qgetenv("WAYLAND_SOCKET");
    env.xDisplay = qgetenv("DISPLAY");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (env.waylandDisplay.isEmpty() && !runtime.isEmpty()) {
        struct stat st {};
        const QByteArray socket = runtime + "/wayland-0";
        env.defaultWaylandSocket = ::stat(socket.constData(), &st) == 0 && S_ISSOCK(st.st_mode);
    }
    return env;
}

} // namespace horlane::platform
