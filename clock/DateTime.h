#pragma once

#include <QString>
#include <QStringView>

#include <chrono>
#include <compare>
#include <optional>

namespace horlane::clock {

// A Gregorian date and time of day to the whole second, with no zone attached.
struct DateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateTime &) const = default;

    static DateTime fromSeconds(std::chrono::local_seconds t);
    static DateTime fromSeconds(std::chrono::sys_seconds t);
    std::chrono::local_seconds toSeconds() const;
};

DateTime addHours(const DateTime &t, long long hours);
DateTime addMinutes(const DateTime &t, long long minutes);

// Formats with the tokens yyyy, mm, m, dd, d, hh, h, nn, n, ss; everything else is copied.
// "m" right after an hour token (only separators between) is the minute.
QString formatDateTime(const DateTime &t, QStringView pattern);

// Reads "y/m/d h:m:s" or "y/m/d h:m" (seconds 0), with or without leading zeros.
std::optional<DateTime> parseDateTime(QStringView text);

} // namespace horlane::clock
