#pragma once

#include <cmath>

namespace horlane::platform {

// 1440 twips to the inch at 96 logical pixels to the inch. Qt's device pixel ratio
// takes care of denser screens, so this stays fixed.
inline constexpr int kTwipsPerPixel = 15;

inline int twipsToPixels(double twips) {
    return int(std::lround(twips / kTwipsPerPixel));
}
inline int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

} // namespace horlane::platform
