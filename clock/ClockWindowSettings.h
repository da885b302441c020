#pragma once

#include <cstdint>

namespace horlane::clock {

// The clock window's place and size in twips and the top-most check box's state.
struct ClockWindowSettings {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    int topMost = 0; // check-box state
};

} // namespace horlane::clock
