/*
 * Decides which alarm entry is due from the time texts alone. Each text is parsed to a whole local
 * minute, and dueEntry compares that minute with the window between the last look and now.
 */
#include "AlarmDue.h"

namespace horlane::alarm {

Minute minuteOf(const clock::DateTime &t) {
    using namespace std::chrono;
    return floor<minutes>(t.toSeconds()).time_since_epoch().count();
}

std::optional<Minute> entryMinute(QStringView timeText) {
    // The editor never writes seconds; a text with them is not an alarm time.
    if (timeText.count(u':') != 1)
        return std::nullopt;
    const std::optional<clock::DateTime> t = clock::parseDateTime(timeText);
    if (!t)
        return std::nullopt;
    return minuteOf(*t);
}

std::optional<qsizetype> dueEntry(const QList<QString> &timeTexts, Minute lastLooked, Minute now) {
    for (qsizetype i = 0; i < timeTexts.size(); ++i) {
        const std::optional<Minute> m = entryMinute(timeTexts[i]);
        if (!m)
            continue;
        // Example: with lastLooked 10:00 and now 10:03, an entry at 10:02 fires as missed and one
        // at 10:03 fires as present. One at 10:00 does not fire.
        if (*m == now || (lastLooked < *m && *m < now))
            return i;
    }
    return std::nullopt;
}

QString alarmBoxText(const QString &timeText, const QString &message) {
    return QStringLiteral(u"【") + timeText + QStringLiteral(u"】\r\n\r\n") + message;
}

} // namespace horlane::alarm
