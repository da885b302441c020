#include "DisplayLossSave.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace horlane::platform {

namespace {

// Armed while an object lives; Done once saved, and while none lives.
enum class State { Armed, Saving, Done };

struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> save;
    State state = State::Done;
};

// Never destroyed: the exit handler may run after every static object has gone.
Shared &shared() {
    static Shared *s = new Shared;
    return *s;
}

std::atomic<QtMessageHandler> g_previous{nullptr};

// Long enough for a loaded machine; a GUI thread stuck for longer would not save anyway.
constexpr auto kGuiWait = std::chrono::seconds(10);

void saveOnGuiThread() {
    Shared &s = shared();
    std::function<void()> save;
    {
        std::lock_guard lock(s.mutex);
        if (s.state != State::Armed)
            return;
        s.state = State::Saving;
        save = s.save;
    }
    save();
    {
        std::lock_guard lock(s.mutex);
        s.state = State::Done;
    }
    s.changed.notify_all();
}

void saveOnce() {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread()) {
        saveOnGuiThread();
        return;
    }
    // The settings live in the widgets of the GUI thread: the save runs there, and this
    // thread holds back the end of the program until it has.
    Shared &s = shared();
    std::unique_lock lock(s.mutex);
    if (s.state == State::Done)
        return;
    if (s.state == State::Armed)
        QMetaObject::invokeMethod(app, &saveOnGuiThread, Qt::QueuedConnection);
    s.changed.wait_for(lock, kGuiWait, [&s] { return s.state == State::Done; });
}

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (const QtMessageHandler previous = g_previous.load())
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (DisplayLossSave::isConnectionLoss(type, message))
        saveOnce();
}

void onExit() {
    saveOnce();
}

} // namespace

DisplayLossSave::DisplayLossSave(std::function<void()> save) {
    Shared &s = shared();
    {
        std::lock_guard lock(s.mutex);
        s.save = std::move(save);
        s.state = State::Armed;
    }
    static const bool exitHandled = std::atexit(onExit) == 0;
    Q_UNUSED(exitHandled);
    g_previous.store(qInstallMessageHandler(onMessage));
}

DisplayLossSave::~DisplayLossSave() {
    qInstallMessageHandler(g_previous.exchange(nullptr));
    Shared &s = shared();
    {
        std::lock_guard lock(s.mutex);
        s.save = nullptr;
        s.state = State::Done;
    }
    s.changed.notify_all();
}

bool DisplayLossSave::isConnectionLoss(QtMsgType type, const QString &message) {
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    // The X platform says "The X11 connection broke (error N)..." from its event loop and
    // "The X11 connection broke: <why> (code N)" from Xlib's I/O error handler; the Wayland
    // platform "The Wayland connection broke..." or "...experienced a fatal error: <why>".
    static const QLatin1String kStarts[] = {
        QLatin1String("The X11 connection broke"),
        QLatin1String("The Wayland connection broke"),
        QLatin1String("The Wayland connection experienced a fatal error"),
    };
    for (const QLatin1String &start : kStarts) {
        if (message.startsWith(start))
            return true;
    }
    return false;
}

} // namespace horlane::platform
