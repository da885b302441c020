#pragma once

#include "platform/IClockChanges.h"

// Clock moves and zone changes come when a test says so.
class FakeClockChanges final : public horlane::platform::IClockChanges {
public:
    bool seesEveryChange() const override { return seesAll; }
    void clockWasSet() { emit changed(); }
    void zoneWasChanged() { emit zoneChanged(); }
    bool seesAll = true;
};
