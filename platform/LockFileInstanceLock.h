#pragma once

#include "IInstanceLock.h"

#include <QString>

namespace horlane::platform {

// A lock held on a file in the user's runtime folder. The system drops it when its owner
// ends in any way, so what a dead copy left in the file never blocks a start.
class LockFileInstanceLock final : public IInstanceLock {
public:
    explicit LockFileInstanceLock(QString lockPath = defaultLockPath());
    ~LockFileInstanceLock() override;
    LockFileInstanceLock(const LockFileInstanceLock &) = delete;
    LockFileInstanceLock &operator=(const LockFileInstanceLock &) = delete;
    bool anotherCopyRuns() override;
    static QString defaultLockPath();

private:
    QString m_path;
    int m_fd = -1; // open and locked while this copy holds the lock
};

} // namespace horlane::platform
