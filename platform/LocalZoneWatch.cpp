#include "LocalZoneWatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace horlane::platform {

namespace {

// Links followed on the way to the zone file, as the kernel's own limit.
constexpr int kMostLinks = 40;

constexpr uint32_t kFolderEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR;
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

QByteArray folderOf(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

LocalZoneWatch::LocalZoneWatch(QByteArray zoneFile, QObject *parent)
    : QObject(parent), m_zoneFile(std::move(zoneFile)), m_seen(identityOf(m_zoneFile)) {
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify >= 0) {
        m_fileNotifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
        connect(m_fileNotifier, &QSocketNotifier::activated, this, &LocalZoneWatch::onFileEvents);
        watchAgain();
    }
    // The mount table reports a change as an exceptional condition, and only once.
    m_mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (m_mounts >= 0) {
        m_mountNotifier = new QSocketNotifier(m_mounts, QSocketNotifier::Exception, this);
        connect(m_mountNotifier, &QSocketNotifier::activated, this,
                &LocalZoneWatch::onMountsChanged);
    }
}

LocalZoneWatch::~LocalZoneWatch() {
    delete m_fileNotifier;
    delete m_mountNotifier;
    if (m_inotify >= 0)
        ::close(m_inotify);
    if (m_mounts >= 0)
        ::close(m_mounts);
}

LocalZoneWatch::Identity LocalZoneWatch::identityOf(const QByteArray &path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return {};
    return {true, st.st_dev, st.st_ino, st.st_size,
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void LocalZoneWatch::watchAgain() {
    if (m_inotify < 0)
        return;
    for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it)
        ::inotify_rm_watch(m_inotify, it.key());
    m_folders.clear();
    if (m_file >= 0)
        ::inotify_rm_watch(m_inotify, m_file);
    m_file = -1;

    // Every link on the way may be swapped, each in its own folder (a container's
    // /etc/localtime may lead into the host's /etc); then the file it ends at.
    QByteArray path = m_zoneFile;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        const int folder =
            ::inotify_add_watch(m_inotify, folderOf(path).constData(), kFolderEvents);
        if (folder >= 0 && !m_folders[folder].contains(nameOf(path)))
            m_folders[folder].append(nameOf(path));
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer);
        if (n < 0 || size_t(n) == sizeof buffer)
            break;
        QByteArray next(buffer, n);
        if (!next.startsWith('/'))
            next.prepend(folderOf(path) + '/');
        path = next;
    }
    m_file = ::inotify_add_watch(m_inotify, path.constData(), kFileEvents);
}

void LocalZoneWatch::onFileEvents() {
    alignas(inotify_event) char buffer[4096];
    bool relevant = false;
    for (;;) {
        const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + i);
            i += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                relevant = true;
            } else if (event->wd == m_file) {
                relevant = true;
            } else if (event->len > 0) {
                // Other files of the folder (all of /etc) come too; only ours count.
                const auto names = m_folders.constFind(event->wd);
                relevant |= names != m_folders.cend() && names->contains(QByteArray(event->name));
            }
        }
    }
    if (!relevant)
        return;
    watchAgain();
    check();
}

void LocalZoneWatch::onMountsChanged() {
    // Something was mounted or unmounted, maybe over the zone file or a folder on its way.
    watchAgain();
    check();
}

void LocalZoneWatch::check() {
    const Identity now = identityOf(m_zoneFile);
    if (now == m_seen)
        return;
    m_seen = now;
    // A tool that removes the file before it puts the new one, or writes it afresh, leaves a
    // moment without one, or with an empty one; the C library would read either as UTC.
    if (!now.exists || now.size == 0)
        return;
    // Reads the file again when it is another one or changed since it was read.
    ::tzset();
    emit zoneChanged();
}

} // namespace horlane::platform
