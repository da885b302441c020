#include "LockFileInstanceLock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace horlane::platform {

LockFileInstanceLock::LockFileInstanceLock(QString lockPath) : m_path(std::move(lockPath)) {}

LockFileInstanceLock::~LockFileInstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QString LockFileInstanceLock::defaultLockPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/horlane.lock");
}

bool LockFileInstanceLock::anotherCopyRuns() {
    if (m_fd >= 0)
        return false;
    // Close-on-exec: a program we start (a help viewer) must not keep the lock after us.
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false; // no lock to be had: better a second clock than none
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
