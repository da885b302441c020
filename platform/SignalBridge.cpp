/*
 * Forwards SIGTERM, SIGHUP and SIGINT to the event loop through a socket pair: the handler writes
 * the signal number as one byte into one end, and a notifier on the other end reads it and emits
 * endRequested. Handlers are installed only once the pair exists; the destructor puts back the
 * default action where its own handler still stands, then closes both ends.
 */
#include "SignalBridge.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace horlane::platform {

namespace {
// Global because a signal handler can reach no object; -1 while no bridge holds the pair.
int g_pipe[2] = {-1, -1};

void onSignal(int sig) {
    // Only async-signal-safe work here: hand the number to the event loop.
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] ssize_t n = ::write(g_pipe[0], &b, 1);
}
} // namespace

SignalBridge::SignalBridge(QObject *parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char b = 0;
        if (::read(g_pipe[1], &b, 1) == 1)
            emit endRequested(b);
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        // A signal ignored by whoever started us (nohup, a background job) stays ignored.
        struct sigaction old = {};
        ::sigaction(sig, nullptr, &old);
        if (old.sa_handler != SIG_IGN)
            ::sigaction(sig, &sa, nullptr);
    }
}

SignalBridge::~SignalBridge() {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction current = {};
        ::sigaction(sig, nullptr, &current);
        // A handler put in place since by other code is left as it is.
        if (current.sa_handler == onSignal)
            ::signal(sig, SIG_DFL);
    }
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    // A late signal then writes to -1 and fails, rather than to a descriptor number reused since.
    g_pipe[0] = g_pipe[1] = -1;
}

} // namespace horlane::platform
