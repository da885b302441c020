#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace horlane::alarm {

// How many alarms the list holds at most, on the screen and in the settings file.
inline constexpr int kMaxAlarms = 5;

// The five date and time fields of the alarm editor, left to right.
enum class Field { Year, Month, Day, Hour, Minute };
inline constexpr int kFieldCount = 5;

struct Bounds {
    int lower;
    int upper;
};

// The years an alarm can be set in.
inline constexpr Bounds kYearRange{2000, 2100};

// The fixed range of a field; for the day, the upper bound is the day limit at start.
Bounds fieldBounds(Field f);

// A field's text read as a number: an optional minus and the digits after it, an empty
// text as 0.
int fieldNumber(QStringView text);

// What the text rule does with a changed text: either the number is in range and goes to the
// spinner, or the text is replaced by the nearer bound (and the rule runs again on that).
struct TextRuleResult {
    std::optional<int> spinnerValue;
    std::optional<QString> replacement;
};
TextRuleResult textRule(QStringView text, Bounds bounds);

// The last day a day field may hold for the month and year in their spinners.
int dayLimit(int month, int year);

// The text Up (+1) or Down (-1) writes into a field, without leading zeros; an empty field
// counts as 0. The text rule clamps it afterwards.
QString arrowKeyText(QStringView text, int step);

// Whether an edit of a date or time field may stand: digits only, typed or pasted.
bool isDigitText(QStringView text);

// The time text Apply stores for the five field texts: "y/m/d h:m" with every number's
// leading zeros dropped, so it reads the same as the watcher's present minute. Empty when a
// field is empty.
QString alarmTimeText(QStringView year, QStringView month, QStringView day, QStringView hour,
                      QStringView minute);

} // namespace horlane::alarm
