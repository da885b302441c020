#pragma once

#include <chrono>

namespace horlane::platform {

// The machine's clocks, to the whole second.
class IClock {
public:
    virtual ~IClock() = default;
    // Wall-clock time in the machine's local zone (TZ).
    virtual std::chrono::local_seconds localNow() const = 0;
    // Coordinated universal time.
    virtual std::chrono::sys_seconds utcNow() const = 0;
};

class SystemClock final : public IClock {
public:
    std::chrono::local_seconds localNow() const override;
    std::chrono::sys_seconds utcNow() const override;
};

} // namespace horlane::platform
