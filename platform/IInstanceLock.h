#pragma once

#include <QString>

namespace horlane::platform {

// One running copy per user log-on.
class IInstanceLock {
public:
    virtual ~IInstanceLock() = default;
    // True when another copy already holds the lock; otherwise takes it for this copy.
    virtual bool anotherCopyRuns() = 0;
};

} // namespace horlane::platform
