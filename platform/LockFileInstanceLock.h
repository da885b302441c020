#pragma once

#include "IInstanceLock.h"

#include <QString>

namespace horlane::platform {

// A lock held on a file in the user's runtime folder, or else in the settings folder; never in
// a folder other users can write. The system drops it when its owner ends in any way, so what
// a dead copy left in the file never blocks a start. A link, or a file that is not the user's
// own, is never used: the copy then runs without the lock.
class LockFileInstanceLock final : public IInstanceLock {
public:
    explicit LockFileInstanceLock(QString lockPath = defaultLockPath());
    ~LockFileInstanceLock() override;
    LockFileInstanceLock(const LockFileInstanceLock &) = delete;
    LockFileInstanceLock &operator=(const LockFileInstanceLock &) = delete;
    bool anotherCopyRuns() override;
    static QString defaultLockPath();
    // The lock file in the first of these folders that is the user's alone, or "" for none.
    static QString defaultLockPath(const QString &runtimeDirectory, const QString &userDirectory);

private:
    QString m_path;
    int m_fd = -1; // open and locked while this copy holds the lock
};

} // namespace horlane::platform
