#include "ClockTick.h"

#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace horlane::clock {

namespace {

// The controls hold plain integers ("-3", "0", "30"), read here digit by digit; anything else
// (blanks, a fraction, a long number) goes to the general reader.
std::optional<double> readNumber(QStringView text) {
    const qsizetype from = !text.isEmpty() && text[0] == u'-' ? 1 : 0;
    const qsizetype digits = text.size() - from;
    if (digits < 1 || digits > 9)
        return text::parseNumberText(text);
    long long v = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return text::parseNumberText(text);
        v = v * 10 + (c - u'0');
    }
    return from ? -double(v) : double(v);
}

// Whole units: a half goes to the even neighbour; a text that is no number counts as 0.
long long wholeOffset(QStringView text) {
    const auto n = readNumber(text);
    if (!n)
        return 0;
    // Far beyond any date-time span, so the date arithmetic saturates instead.
    return static_cast<long long>(std::nearbyint(std::clamp(*n, -1e15, 1e15)));
}

// The two display patterns, written straight into one string: "yyyy/mm/dd hh:nn" and
// ":ss" with seconds. A date-time always has a year of four digits or fewer.
QString formatDisplay(const DateTime &t, bool withSeconds) {
    char16_t out[19];
    const auto put = [&out](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, t.year, 4);
    out[4] = u'/';
    put(5, t.month, 2);
    out[7] = u'/';
    put(8, t.day, 2);
    out[10] = u' ';
    put(11, t.hour, 2);
    out[13] = u':';
    put(14, t.minute, 2);
    if (!withSeconds)
        return QString(reinterpret_cast<const QChar *>(out), 16);
    out[16] = u':';
    put(17, t.second, 2);
    return QString(reinterpret_cast<const QChar *>(out), 19);
}

bool showsSeconds(const QString &flag) {
    return readNumber(flag) == 1.0;
}

} // namespace

TickTexts computeTick(const TickInput &in) {
    const bool showSeconds = showsSeconds(in.showSeconds);
    TickTexts out;
    out.local = formatDisplay(in.localNow, showSeconds);

    // The UTC reading and the one-hour daylight shift both go through full-second text,
    // which gives back the same date-time, so they are done directly.
    DateTime base = in.utcNow;
    if (in.dlsState == 1 && in.dlsEnabled)
        base = addHours(base, 1);

    // Reading the hour-shifted display text back would only drop hidden seconds, and whole
    // minutes added afterwards never carry out of the seconds, so that round trip is skipped too.
    const DateTime shifted = addHours(base, wholeOffset(in.hourOffset));
    out.world = formatDisplay(addMinutes(shifted, wholeOffset(in.minuteOffset)), showSeconds);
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
