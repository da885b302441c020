#pragma once

#include <QString>

namespace horlane::clock {

// The clock lines' settings, as the clock controller keeps them.
struct ClockLineSettings {
    QString showSeconds = QStringLiteral("0"); // decimal text
    int summer = 0;                            // check-box state of chkDLS
    QString worldLabel;
    QString hourOffset = QStringLiteral("0"); // decimal text
    QString minuteOffset = QStringLiteral("0");
    bool dlsAllowed = false;
};

} // namespace horlane::clock
