#pragma once

#include <QString>
#include <QStringView>

#include <chrono>
#include <compare>
#include <optional>

namespace horlane::clock {

// A Gregorian date and time of day to the whole second, with no zone attached.
// Years run from 1 to 9999, as many as the four-digit year shows.
struct DateTime {
    static constexpr int kMinYear = 1;
    static constexpr int kMaxYear = 9999;

    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateTime &) const = default;

    bool isValid() const;

    // Times before year 1 or after 9999 saturate at the ends of that range.
    static DateTime fromSeconds(std::chrono::local_seconds t);
    static DateTime fromSeconds(std::chrono::sys_seconds t);
    std::chrono::local_seconds toSeconds() const;
};

// Calendar arithmetic; the result saturates like fromSeconds.
DateTime addHours(const DateTime &t, long long hours);
DateTime addMinutes(const DateTime &t, long long minutes);

// Formats with the tokens yyyy, mm, m, dd, d, hh, h, nn, n, ss; everything else is copied.
// "m" right after an hour token (only separators between) is the minute.
QString formatDateTime(const DateTime &t, QStringView pattern);

// Reads "y/m/d h:m:s" or "y/m/d h:m" (seconds 0), with or without leading zeros.
// Anything else, or a date or time that does not exist, gives nullopt.
std::optional<DateTime> parseDateTime(QStringView text);

} // namespace horlane::clock
