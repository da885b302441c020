#include "IClock.h"

#include <ctime>

namespace horlane::platform {

using namespace std::chrono;

sys_seconds SystemClock::utcNow() const {
    return floor<seconds>(system_clock::now());
}

local_seconds SystemClock::localNow() const {
    // The C library applies TZ; we only need the broken-down wall time back as a count.
    const std::time_t t = system_clock::to_time_t(system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    const year_month_day ymd{year{tm.tm_year + 1900}, month{unsigned(tm.tm_mon + 1)},
                             day{unsigned(tm.tm_mday)}};
    return local_days{ymd} + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}

} // namespace horlane::platform
