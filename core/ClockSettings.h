#pragma once

#include "alarm/AlarmSettings.h"
#include "clock/ClockLineSettings.h"
#include "clock/ClockWindowSettings.h"
#include "skin/SkinSettings.h"

namespace horlane::core {

using alarm::AlarmEntry;
using alarm::kMaxAlarms;
using skin::kSkinSlots;
using skin::SkinSlot;
using skin::SkinTable;

// Every value kept in Horlane.ini, each part in the shape its owner keeps it in.
struct ClockSettings {
    clock::ClockWindowSettings window;
    skin::SkinSettings skins;
    clock::ClockLineSettings clock;
    alarm::AlarmSettings alarms;
    alarm::SoundSettings sound;
};

// Section names, in the order they are read and written.
namespace keys {
inline constexpr char16_t kPosition[] = u"Position";
inline constexpr char16_t kBasicOption[] = u"BasicOption";
inline constexpr char16_t kAlarmOption[] = u"AlarmOption";
inline constexpr char16_t kSoundOption[] = u"SoundOption";
inline constexpr char16_t kWorldOption[] = u"WorldOption";
} // namespace keys

} // namespace horlane::core
