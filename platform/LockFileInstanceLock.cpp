#include "LockFileInstanceLock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace horlane::platform {

LockFileInstanceLock::LockFileInstanceLock(QString lockPath) : m_path(std::move(lockPath)) {}

LockFileInstanceLock::~LockFileInstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// A folder only this user can add files to: the lock in it is ours, whoever else is about.
bool isOwnFolder(const QString &dir) {
    struct stat st {};
    if (dir.isEmpty() || ::stat(QFile::encodeName(dir).constData(), &st) != 0)
        return false;
    // A group of the user's own (umask 002 with a group per user) may write it too.
    const bool groupOnlyMine = !(st.st_mode & S_IWGRP) || st.st_gid == ::getegid();
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && !(st.st_mode & S_IWOTH) &&
           groupOnlyMine;
}

} // namespace

QString LockFileInstanceLock::defaultLockPath(const QString &runtimeDirectory,
                                              const QString &userDirectory) {
    // Never a folder others can write (/tmp): there anyone could hold the lock first, or
    // leave a link where it goes.
    for (const QString &dir : {runtimeDirectory, userDirectory}) {
        if (dir.isEmpty())
            continue;
        if (dir == userDirectory)
            QDir().mkpath(dir);
        if (isOwnFolder(dir))
            return dir + QStringLiteral("/horlane.lock");
    }
    return QString();
}

QString LockFileInstanceLock::defaultLockPath() {
    // Qt gives no runtime folder when XDG_RUNTIME_DIR is unusable and its stand-in in /tmp
    // belongs to someone else; the settings folder is the user's own.
    return defaultLockPath(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                           QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

bool LockFileInstanceLock::anotherCopyRuns() {
    if (m_fd >= 0)
        return false;
    // Close-on-exec: a program we start (a help viewer) must not keep the lock after us.
    if (m_path.isEmpty())
        return false; // no lock to be had: better a second clock than none
    const QByteArray path = QFile::encodeName(m_path);
    // Never through a link, nor a file someone else made: it may be theirs, or a trap.
    const int fd =
        ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return false;
    }
    // Only the lock counts, never the file's content: one taker wins, however close the race.
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held;
    }
    m_fd = fd;
    // The id is only for people looking at the file.
    const QByteArray id = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, id.constData(), size_t(id.size()));
    }
    return false;
}

} // namespace horlane::platform
