#pragma once

#include "ClockSettings.h"

#include "platform/ProfileFile.h"

namespace horlane::core {

struct LoadResult {
    ClockSettings settings;
    QStringList failedKeys; // keys whose value did not convert; each keeps its zero value
};

// Reads every key in table order. Text keys cannot fail; numbers and the Boolean can.
LoadResult LoadSettings(const platform::ProfileDocument &doc);

// Writes every key in table order into doc. Alarm pairs beyond the count are left alone.
void SaveSettings(const ClockSettings &s, platform::ProfileDocument &doc);

} // namespace horlane::core
