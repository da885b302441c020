#pragma once

#include "DateTime.h"

#include <QString>

namespace horlane::clock {

inline constexpr char16_t kPatternWithSeconds[] = u"yyyy/mm/dd hh:nn:ss";
inline constexpr char16_t kPatternWithoutSeconds[] = u"yyyy/mm/dd hh:nn";

// What one tick reads, as the controls hold it.
struct TickInput {
    DateTime localNow;
    DateTime utcNow;
    QString showSeconds;  // "1" shows seconds; any other number hides them
    QString hourOffset;   // caption of the hidden hour label
    QString minuteOffset; // caption of the hidden minute label
    int dlsState = 0;     // 0 unchecked, 1 checked, 2 indeterminate (counts as unchecked)
    bool dlsEnabled = true;
};

struct TickTexts {
    QString local;
    QString world;
};

TickTexts computeTick(const TickInput &in);

} // namespace horlane::clock
