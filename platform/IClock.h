#pragma once

#include <chrono>

namespace horlane::platform {

// Local time and UTC taken at one moment, with how far that moment is into its second.
struct ClockReading {
    std::chrono::local_seconds local;
    std::chrono::sys_seconds utc;
    std::chrono::milliseconds intoSecond{0};
};

// The machine's clocks, to the whole second.
class IClock {
public:
    virtual ~IClock() = default;
    // Wall-clock time in the machine's local zone (TZ).
    virtual std::chrono::local_seconds localNow() const = 0;
    // Coordinated universal time.
    virtual std::chrono::sys_seconds utcNow() const = 0;
    // Both at once, so they never straddle a second; the base reads them one after the other.
    virtual ClockReading read() const { return {localNow(), utcNow(), {}}; }
};

} // namespace horlane::platform
