#pragma once

#include "alarm/AlarmRules.h"
#include "skin/SkinTable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace horlane::core {

struct AlarmEntry {
    QString time;
    QString message;
};

using alarm::kMaxAlarms;
using skin::kSkinSlots;
using skin::SkinSlot;
using skin::SkinTable;

// Every value kept in Horlane.ini, carried between the file and the controls that own it.
struct ClockSettings {
    std::int32_t top = 0; // twips
    std::int32_t left = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    int topMost = 0; // check-box state
    QString skinPath;
    QString showSeconds = QStringLiteral("0"); // decimal text
    SkinTable skins;
    int alarmCount = 0; // as stored; only 1..5 restores alarms
    std::array<AlarmEntry, kMaxAlarms> alarms;
    QString soundPath;
    int summer = 0; // check-box state of the daylight-saving box
    QString worldLabel;
    QString hourOffset = QStringLiteral("0"); // decimal text
    QString minuteOffset = QStringLiteral("0");
    bool dlsAllowed = false;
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
