#include "ClockTick.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace horlane::clock {

namespace {

// Whole units: a half goes to the even neighbour; a text that is no number counts as 0.
long long wholeOffset(QStringView text) {
    const auto n = platform::parseNumberText(text);
    if (!n)
        return 0;
    // Far beyond any date-time span, so the date arithmetic saturates instead.
    return static_cast<long long>(std::nearbyint(std::clamp(*n, -1e15, 1e15)));
}

bool showsSeconds(const QString &flag) {
    return platform::parseNumberText(flag) == 1.0;
}

} // namespace

TickTexts computeTick(const TickInput &in) {
    const bool showSeconds = showsSeconds(in.showSeconds);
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

std::chrono::milliseconds untilTextChanges(const TickInput &in,
                                           std::chrono::milliseconds intoSecond) {
    using namespace std::chrono;
    if (showsSeconds(in.showSeconds))
        return seconds{1} - intoSecond;
    const int toNextMinute = 60 - std::max(in.localNow.second, in.utcNow.second);
    return seconds{toNextMinute} - intoSecond;
}

} // namespace horlane::clock
