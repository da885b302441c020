#pragma once

#include "DateTime.h"

#include <QString>

#include <chrono>

namespace horlane::clock {

// What one tick reads, as the controls hold it.
struct TickInput {
    DateTime localNow;
    DateTime utcNow;
    QString showSeconds;  // "1" shows seconds; any other number hides them
    QString hourOffset;   // caption of the hidden hour label
    QString minuteOffset; // caption of the hidden minute label
    int dlsState = 0;     // 0 unchecked, 1 checked, 2 indeterminate (counts as unchecked)
    bool dlsEnabled = true;

    bool operator==(const TickInput &) const = default;
};

struct TickTexts {
    QString local;
    QString world;
};

TickTexts computeTick(const TickInput &in);

// How long the texts of `in` stay as they are, from a moment `intoSecond` into the second both
// clocks were read in: to the next whole second with seconds shown, else to the next whole
// minute of either line (the world line turns with UTC, the local line with local time).
std::chrono::milliseconds untilTextChanges(const TickInput &in,
                                           std::chrono::milliseconds intoSecond);

} // namespace horlane::clock
