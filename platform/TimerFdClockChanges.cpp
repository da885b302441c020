#include "TimerFdClockChanges.h"

#include "LocalZoneWatch.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <ctime>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace horlane::platform {

namespace {
// Far enough that the timer never runs out in practice; it is re-armed on every event anyway.
constexpr time_t kAhead = 365 * 24 * 3600;
} // namespace

TimerFdClockChanges::TimerFdClockChanges(QObject *parent)
    : IClockChanges(parent), m_clockFaked(clockFakedByPreload()) {
    // TZ, even empty (UTC), names the zone for this program alone, whatever the machine's.
    if (!qEnvironmentVariableIsSet("TZ")) {
        m_zone = new LocalZoneWatch(QByteArrayLiteral("/etc/localtime"), this);
        connect(m_zone, &LocalZoneWatch::zoneChanged, this, &IClockChanges::zoneChanged);
    }
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0)
        return;
    if (!arm()) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TimerFdClockChanges::onReadable);
}

TimerFdClockChanges::~TimerFdClockChanges() {
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

bool TimerFdClockChanges::seesEveryChange() const {
    return m_fd >= 0 && !m_clockFaked;
}

bool TimerFdClockChanges::followsZone() const {
    return m_zone && m_zone->isWatching();
}

bool TimerFdClockChanges::arm() {
    // The kernel's own reading, past any replacement of clock_gettime in this process, so the
    // expiry is far ahead on the clock the kernel compares it with.
    timespec now{};
    if (syscall(SYS_clock_gettime, CLOCK_REALTIME, &now) != 0)
        return false;
    itimerspec expiry{};
    expiry.it_value.tv_sec = now.tv_sec + kAhead;
    return syscall(SYS_timerfd_settime, m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry,
                   nullptr) == 0;
}

void TimerFdClockChanges::onReadable() {
    // ECANCELED: the clock was set (or the machine resumed); a count: the far expiry came.
    // Either way the timer is spent and armed again; EAGAIN is a wake with nothing to read.
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN)
        return;
    if (!arm()) {
        // A spent timer stays readable: give it up rather than spin on it.
        m_notifier->setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
    }
    // After a sleep the zone may be another too; a missed file event is made up for here.
    if (m_zone)
        m_zone->check();
    emit changed();
}

bool TimerFdClockChanges::clockFakedByPreload() {
    void *libc = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    void *own = libc ? dlsym(libc, "clock_gettime") : nullptr;
    if (libc)
        dlclose(libc);
    // A sanitizer's interceptor only watches the call and passes it on to the C library.
    bool faked = false;
    // Split by hand: a regular expression would bring in its engine's pages for this alone.
    const QString preload = qEnvironmentVariable("LD_PRELOAD").replace(u':', u' ');
    for (const QString &name : preload.split(u' ', Qt::SkipEmptyParts)) {
        void *lib = dlopen(QFile::encodeName(name).constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (!lib)
            continue;
        void *defined = dlsym(lib, "clock_gettime");
        faked |= defined && defined != own && defined != dlsym(lib, "__interceptor_clock_gettime");
        dlclose(lib);
    }
    return faked;
}

} // namespace horlane::platform
