#include "SystemClock.h"

#include <ctime>

namespace horlane::platform {

using namespace std::chrono;

namespace {

local_seconds localOf(std::time_t t) {
    // The C library applies TZ; we only need the broken-down wall time back as a count.
    std::tm tm{};
    localtime_r(&t, &tm);
    const year_month_day ymd{year{tm.tm_year + 1900}, month{unsigned(tm.tm_mon + 1)},
                             day{unsigned(tm.tm_mday)}};
    return local_days{ymd} + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}

} // namespace

sys_seconds SystemClock::utcNow() const {
    return floor<seconds>(system_clock::now());
}

local_seconds SystemClock::localNow() const {
    return localOf(system_clock::to_time_t(system_clock::now()));
}

ClockReading SystemClock::read() const {
    const auto now = system_clock::now();
    const sys_seconds utc = floor<seconds>(now);
    return {localOf(system_clock::to_time_t(utc)), utc, floor<milliseconds>(now - utc)};
}

} // namespace horlane::platform
