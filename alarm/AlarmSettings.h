#pragma once

#include "AlarmRules.h"

#include <QString>

#include <array>

namespace horlane::alarm {

// One alarm: the time text as Apply builds it and the message it shows.
struct AlarmEntry {
    QString time;
    QString message;
};

// The alarms' settings. The count is as stored: only 1..kMaxAlarms puts entries back.
struct AlarmSettings {
    int count = 0;
    std::array<AlarmEntry, kMaxAlarms> entries;
};

// The sound every alarm plays.
struct SoundSettings {
    QString path;
};

} // namespace horlane::alarm
