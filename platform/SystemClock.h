#pragma once

#include "IClock.h"

namespace horlane::platform {

// The machine's own clocks.
class SystemClock final : public IClock {
public:
    std::chrono::local_seconds localNow() const override;
    std::chrono::sys_seconds utcNow() const override;
    ClockReading read() const override;
};

} // namespace horlane::platform
