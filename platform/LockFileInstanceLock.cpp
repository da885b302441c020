#include "IInstanceLock.h"

#include <QDir>
#include <QStandardPaths>

namespace horlane::platform {

LockFileInstanceLock::LockFileInstanceLock(QString lockPath) : m_path(std::move(lockPath)) {}

QString LockFileInstanceLock::defaultLockPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/horlane.lock");
}

bool LockFileInstanceLock::anotherCopyRuns() {
    if (m_lock && m_lock->isLocked())
        return false;
    m_lock = std::make_unique<QLockFile>(m_path);
    // QLockFile removes a lock whose owner process is gone, so a crash never blocks us.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return false;
    return m_lock->error() == QLockFile::LockFailedError;
}

} // namespace horlane::platform
