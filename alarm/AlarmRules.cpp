/*
 * Pure range and text rules for the editor: the fixed field bounds, the day limit per month,
 * reading field texts as numbers and building the stored time text. fieldNumber is the one shared
 * reader, so the text rule, the arrow keys and alarmTimeText all read a text the same way.
 */
#include "AlarmRules.h"

#include <algorithm>

namespace horlane::alarm {

Bounds fieldBounds(Field f) {
    switch (f) {
    case Field::Year:
        return kYearRange;
    case Field::Month:
        return {1, 12};
    case Field::Day:
        return {1, 31};
    case Field::Hour:
        return {0, 23};
    case Field::Minute:
        return {0, 59};
    }
    return {0, 0};
}

int fieldNumber(QStringView text) {
    // Down on "0" writes "-1": the one way a sign gets into a field.
    const bool negative = text.startsWith(u'-');
    long long v = 0;
    // Reading stops at the first non-digit, so "12a" reads as 12 and a lone "-" reads as 0.
    for (QChar c : text.mid(negative ? 1 : 0)) {
        if (c < u'0' || c > u'9')
            break;
        // Saturates far beyond any bound, so the rule still clamps to the nearer one.
        v = std::min(v * 10 + (c.unicode() - u'0'), 1'000'000LL);
    }
    return int(negative ? -v : v);
}

TextRuleResult textRule(QStringView text, Bounds bounds) {
    const int a = fieldNumber(text);
    if (a < bounds.lower)
        return {std::nullopt, QString::number(bounds.lower)};
    if (a > bounds.upper)
        return {std::nullopt, QString::number(bounds.upper)};
    return {a, std::nullopt};
}

int dayLimit(int month, int year) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        // Example: February 2024 gives 29, February 2100 gives 28, and February 2000 gives 29.
        if (year == 2000)
            return 29;
        if (year == 2100)
            return 28;
        return year % 4 == 0 ? 29 : 28;
    default:
        return 31;
    }
}

QString arrowKeyText(QStringView text, int step) {
    return QString::number(fieldNumber(text) + step);
}

bool isDigitText(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString alarmTimeText(QStringView year, QStringView month, QStringView day, QStringView hour,
                      QStringView minute) {
    for (QStringView t : {year, month, day, hour, minute}) {
        if (t.isEmpty())
            return {};
    }
    auto n = [](QStringView t) { return QString::number(fieldNumber(t)); };
    // Example: the texts "2024", "03", "05", "7" and "09" give "2024/3/5 7:9".
    return n(year) + u'/' + n(month) + u'/' + n(day) + u' ' + n(hour) + u':' + n(minute);
}

} // namespace horlane::alarm
