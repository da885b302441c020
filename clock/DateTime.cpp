/*
 * Implements DateTime's conversion to and from chrono seconds, hour and minute arithmetic that
 * saturates at the first second of year 1 and the last second of 9999, and text formatting and
 * parsing. Arithmetic converts to local_seconds, adds, and converts back through fromSeconds,
 * whose clamp does the saturation. formatDateTime walks a pattern token by token with appendPadded
 * writing numbers, and parseDateTime walks text with readDigits and expect, finishing with
 * isValid.
 */
#include "DateTime.h"

#include <algorithm>

namespace horlane::clock {

using namespace std::chrono;

namespace {

// constexpr so kFirst and kLast below are fixed at compile time.
constexpr local_seconds secondsOf(int y, int mo, int d, int h, int mi, int s) {
    return local_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

constexpr local_seconds kFirst = secondsOf(DateTime::kMinYear, 1, 1, 0, 0, 0);
constexpr local_seconds kLast = secondsOf(DateTime::kMaxYear, 12, 31, 23, 59, 59);

// Beyond these the result saturates anyway; the bound only keeps the multiplication in range.
constexpr long long kHourSpan = (kLast - kFirst).count() / 3600 + 1;
// The span is about 87.6 million hours, so clamping to it keeps hours{h} or minutes{m} in seconds
// well inside long long, while any larger shift still reaches past an end and saturates the same
// way.
constexpr long long kMinuteSpan = (kLast - kFirst).count() / 60 + 1;

// Any minus sign comes before the zero padding, and the width counts digits only: -5 with width 2
// gives "-05". Width 1 means no padding.
void appendPadded(QString &out, int value, int width) {
    if (value < 0)
        out.append(u'-');
    // Negating in unsigned arithmetic keeps INT_MIN representable; 12 slots hold its 10 digits
    // with room to spare.
    unsigned v = value < 0 ? 0u - unsigned(value) : unsigned(value);
    char16_t digits[12];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int i = n; i < width; ++i)
        out.append(u'0');
    while (n > 0)
        out.append(QChar(digits[--n]));
}

// Reads one run of ASCII digits at pos; huge runs saturate so range checks reject them.
bool readDigits(QStringView text, qsizetype &pos, int &value) {
    const qsizetype start = pos;
    long long v = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        // Capping at one billion keeps the later int conversion in range and far above any field's
        // limit, so isValid still rejects it.
        v = std::min(v * 10 + (text[pos].unicode() - u'0'), 1'000'000'000LL);
        ++pos;
    }
    // value is written even when no digit was read, in which case it is 0.
    value = int(v);
    return pos > start;
}

bool expect(QStringView text, qsizetype &pos, char16_t c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// Bounds are checked first, so a token cut short at the end of the pattern is not matched.
bool isRepeated(QStringView p, qsizetype i, char16_t c, qsizetype count) {
    if (i + count > p.size())
        return false;
    for (qsizetype k = 0; k < count; ++k) {
        if (p[i + k] != c)
            return false;
    }
    return true;
}

} // namespace

bool DateTime::isValid() const {
    // Range checks first: chrono keeps month and day in a byte, so 257 would wrap to 1.
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    // ok() also rejects days a month lacks, such as February 29 in a non-leap year.
    return year_month_day{std::chrono::year{year} / month / day}.ok() && hour >= 0 && hour <= 23 &&
           minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

DateTime DateTime::fromSeconds(local_seconds t) {
    // The clamp is what makes addHours, addMinutes and out-of-range times saturate instead of
    // producing years outside 1–9999.
    t = std::clamp(t, kFirst, kLast);
    // floor, not truncation, so times before the chrono epoch still leave a non-negative time of
    // day for hh_mm_ss.
    const local_days d = floor<days>(t);
    const year_month_day ymd{d};
    const hh_mm_ss hms{t - d};
    return {int(ymd.year()),          int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count())};
}

DateTime DateTime::fromSeconds(sys_seconds t) {
    // No zone: the wall-clock reading is taken as it is.
    return fromSeconds(local_seconds{t.time_since_epoch()});
}

local_seconds DateTime::toSeconds() const {
    return secondsOf(year, month, day, hour, minute, second);
}

DateTime addHours(const DateTime &t, long long h) {
    // Clamping before conversion keeps the multiplication to seconds from overflowing; the result
    // then saturates in fromSeconds.
    h = std::clamp(h, -kHourSpan, kHourSpan);
    return DateTime::fromSeconds(t.toSeconds() + hours{h});
}

DateTime addMinutes(const DateTime &t, long long m) {
    m = std::clamp(m, -kMinuteSpan, kMinuteSpan);
    return DateTime::fromSeconds(t.toSeconds() + minutes{m});
}

QString formatDateTime(const DateTime &t, QStringView pattern) {
    QString out;
    out.reserve(pattern.size() * 2 + 4);
    // "m" straight after an hour token, with only copied characters between, is the minute.
    bool afterHour = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const char16_t c = pattern[i].unicode();
        bool hour = false;
        if (c == u'y' && isRepeated(pattern, i, u'y', 4)) {
            appendPadded(out, t.year, 4);
            i += 4;
        } else if (c == u'm') {
            if (isRepeated(pattern, i, u'm', 2)) {
                appendPadded(out, t.month, 2);
                i += 2;
            } else {
                // A lone "m" is the minute only right after an hour token; "mm" is the month even
                // there. For example, "yyyy/m/d h:m" prints the month first and the minute last.
                appendPadded(out, afterHour ? t.minute : t.month, 1);
                i += 1;
            }
        } else if (c == u'd') {
            const int width = isRepeated(pattern, i, u'd', 2) ? 2 : 1;
            appendPadded(out, t.day, width);
            i += width;
        } else if (c == u'h') {
            const int width = isRepeated(pattern, i, u'h', 2) ? 2 : 1;
            appendPadded(out, t.hour, width);
            i += width;
            hour = true;
        } else if (c == u'n') {
            const int width = isRepeated(pattern, i, u'n', 2) ? 2 : 1;
            appendPadded(out, t.minute, width);
            i += width;
        } else if (c == u's' && isRepeated(pattern, i, u's', 2)) {
            appendPadded(out, t.second, 2);
            i += 2;
        } else {
            out.append(QChar(c));
            ++i;
            continue; // a copied character keeps the hour context
        }
        // Any token other than an hour clears the hour context, so in "h d m" the "m" is the month
        // again.
        afterHour = hour;
    }
    return out;
}

std::optional<DateTime> parseDateTime(QStringView text) {
    DateTime t;
    qsizetype pos = 0;
    if (!readDigits(text, pos, t.year) || !expect(text, pos, u'/') ||
        !readDigits(text, pos, t.month) || !expect(text, pos, u'/') ||
        !readDigits(text, pos, t.day) || !expect(text, pos, u' ') ||
        !readDigits(text, pos, t.hour) || !expect(text, pos, u':') ||
        !readDigits(text, pos, t.minute))
        return std::nullopt;
    t.second = 0;
    // Anything left after the minutes must be ":" followed by digits; a trailing ":" with no
    // digits fails here.
    if (pos < text.size() && (!expect(text, pos, u':') || !readDigits(text, pos, t.second)))
        return std::nullopt;
    // Catches characters after the seconds, and field values such as hour 24 or month 13 that
    // parsed as digits. For example, "1/2/3 4:5" reads as year 1, month 2, day 3, 04:05:00.
    if (pos != text.size() || !t.isValid())
        return std::nullopt;
    return t;
}

} // namespace horlane::clock
