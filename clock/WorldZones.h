#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace horlane::clock {

struct WorldZone {
    QString entry; // the list entry, also the key a choice is looked up by
    QString label; // shown above the world line
    int hourOffset;
    int minuteOffset; // carries the hour's sign
    bool dlsAllowed;
};

inline constexpr int kShortHeight = 630;
inline constexpr int kTallHeight = 1165;
inline constexpr int kShortHeightLimit = 900; // this or less counts as short

// All 62 entries in list order; row 0 is "なし".
std::span<const WorldZone> worldZones();

// What choosing an entry does.
struct ZoneChoice {
    enum class Kind { Zone, None, Unknown };
    Kind kind = Kind::Unknown;
    std::optional<int> newHeight;    // twips; unset leaves the height alone
    const WorldZone *zone = nullptr; // set for Kind::Zone
    bool dlsAllowed = false;
};

ZoneChoice chooseZone(QStringView entryText, int currentHeightTwips);

} // namespace horlane::clock
