#pragma once

#include "platform/IClockChanges.h"

// Clock moves come when a test says so.
class FakeClockChanges final : public horlane::platform::IClockChanges {
public:
    bool seesEveryChange() const override { return seesAll; }
    void clockWasSet() { emit changed(); }
    bool seesAll = true;
};
