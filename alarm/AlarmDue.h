#pragma once

#include "clock/DateTime.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace horlane::alarm {

// Which alarm is due: the decision the watcher (AlarmWatcher, the controller on tmrAlarm) asks
// for on each tick, as plain functions of the list's time texts and the present minute.

// A local minute, counted from the start of the calendar; only differences and order matter.
using Minute = std::int64_t;

Minute minuteOf(const clock::DateTime &t);

// The minute an entry's time text names, read by its numbers ("2000/1/1 7:05" is 7:05).
// Nothing for a text of another form or a day that does not exist (2000/4/31).
std::optional<Minute> entryMinute(QStringView timeText);

// Which entry the watcher fires now, as a position in the list, if any. An entry is due when
// its minute is the present one, or when it lies after lastLooked and before the present one:
// such a minute was missed (the machine slept, the clock jumped, or a box was held open).
// lastLooked is the minute of the last tick that looked at the whole list without finding one
// due; when the watcher is switched on, and at each Apply, it is at most the minute before, so
// entries already past then never fire and those of the present minute do. The first due entry in
// list order comes first; the others follow on later ticks, one box at a time.
std::optional<qsizetype> dueEntry(const QList<QString> &timeTexts, Minute lastLooked, Minute now);

// The alarm box's text: the time text in brackets, an empty line, the message.
QString alarmBoxText(const QString &timeText, const QString &message);

} // namespace horlane::alarm
