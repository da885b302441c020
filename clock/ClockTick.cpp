#include "ClockTick.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace horlane::clock {

namespace {

// The same reading as the settings use (platform/NumberText): blanks around, an optional sign,
// digits with optional decimals. Kept here so this library stays QtCore-only.
std::optional<double> readNumber(QStringView text) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) {
        negative = t[0] == u'-';
        ++i;
    }
    std::string ascii;
    ascii.reserve(size_t(t.size()) + 1);
    if (negative)
        ascii.push_back('-');
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
        ascii.push_back(char(c));
    }
    if (digits == 0)
        return std::nullopt;
    double value = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return value;
}

// Whole units: a half goes to the even neighbour; a text that is no number counts as 0.
long long wholeOffset(QStringView text) {
    const auto n = readNumber(text);
    if (!n)
        return 0;
    // Far beyond any date-time span, so the date arithmetic saturates instead.
    return static_cast<long long>(std::nearbyint(std::clamp(*n, -1e15, 1e15)));
}

} // namespace

TickTexts computeTick(const TickInput &in) {
    const bool showSeconds = readNumber(in.showSeconds) == 1.0;
    const QStringView pattern =
        showSeconds ? QStringView(kPatternWithSeconds) : QStringView(kPatternWithoutSeconds);

    TickTexts out;
    out.local = formatDateTime(in.localNow, pattern);

    // The UTC reading and the one-hour daylight shift both go through full-second text,
    // which gives back the same date-time, so they are done directly.
    DateTime base = in.utcNow;
    if (in.dlsState == 1 && in.dlsEnabled)
        base = addHours(base, 1);

    // Reading the hour-shifted display text back would only drop hidden seconds, and whole
    // minutes added afterwards never carry out of the seconds, so that round trip is skipped too.
    const DateTime shifted = addHours(base, wholeOffset(in.hourOffset));
    out.world = formatDateTime(addMinutes(shifted, wholeOffset(in.minuteOffset)), pattern);
    return out;
}

} // namespace horlane::clock
