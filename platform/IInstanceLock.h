#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace horlane::platform {

// One running copy per user log-on.
class IInstanceLock {
public:
    virtual ~IInstanceLock() = default;
    // True when another copy already holds the lock; otherwise takes it for this copy.
    virtual bool anotherCopyRuns() = 0;
};

// A lock file in the user's runtime folder; a lock left by a crashed copy is taken over.
class LockFileInstanceLock final : public IInstanceLock {
public:
    explicit LockFileInstanceLock(QString lockPath = defaultLockPath());
    bool anotherCopyRuns() override;
    static QString defaultLockPath();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace horlane::platform
