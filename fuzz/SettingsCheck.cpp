/*
 * Runs arbitrary bytes through a load, save and load of the clock settings and reports the first
 * promise that breaks. The input becomes a profile document, its settings are saved back into that
 * same document, and the saved bytes are parsed and loaded afresh. Both records are turned into
 * text field by field in one fixed order, so they compare position by position. Window place and
 * size may differ by single-precision rounding and the alarm count by clamping; any other
 * difference is a fault, and so is a second save that changes a byte.
 */
#include "SettingsCheck.h"

#include "core/SettingsCodec.h"
#include "platform/ProfileFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace horlane::fuzz {

using core::ClockSettings;
using platform::ProfileDocument;

namespace {

// Records are compared by position, so the name only labels the message for a field that differs.
struct Field {
    QString name;
    QString text;
};

// Every field of the record as text, in file order.
std::vector<Field> fields(const ClockSettings &s) {
    std::vector<Field> out = {
        {QStringLiteral("top"), QString::number(s.window.top)},
        {QStringLiteral("left"), QString::number(s.window.left)},
        {QStringLiteral("height"), QString::number(s.window.height)},
        {QStringLiteral("width"), QString::number(s.window.width)},
        {QStringLiteral("topMost"), QString::number(s.window.topMost)},
        {QStringLiteral("skinPath"), s.skins.currentPath},
        {QStringLiteral("showSeconds"), s.clock.showSeconds},
    };
    for (int i = 0; i < core::kSkinSlots; ++i) {
        out.push_back({QStringLiteral("skin%1.name").arg(i), s.skins.table[i].name});
        out.push_back({QStringLiteral("skin%1.path").arg(i), s.skins.table[i].path});
    }
    out.push_back({QStringLiteral("alarmCount"), QString::number(s.alarms.count)});
    for (int k = 0; k < core::kMaxAlarms; ++k) {
        out.push_back({QStringLiteral("alarm%1.time").arg(k + 1), s.alarms.entries[k].time});
        out.push_back({QStringLiteral("alarm%1.message").arg(k + 1), s.alarms.entries[k].message});
    }
    out.push_back({QStringLiteral("soundPath"), s.sound.path});
    out.push_back({QStringLiteral("summer"), QString::number(s.clock.summer)});
    out.push_back({QStringLiteral("worldLabel"), s.clock.worldLabel});
    out.push_back({QStringLiteral("hourOffset"), s.clock.hourOffset});
    out.push_back({QStringLiteral("minuteOffset"), s.clock.minuteOffset});
    out.push_back({QStringLiteral("dlsAllowed"),
                   s.clock.dlsAllowed ? QStringLiteral("True") : QStringLiteral("False")});
    return out;
}

// The window's place and size are written as single-precision numbers, so they may come
// back rounded to that precision, never further.
bool withinSinglePrecision(std::int64_t before, std::int64_t after) {
    // Half a single-precision step at the size of the old value, at least half a unit: for
    // 16777217 (2^24+1) ilogb gives 24, the step 2^1 = 2, so a drift of 1 passes; below 2^23 the
    // step is 1 and integers must match exactly.
    const double ulp = std::max(1.0, std::ldexp(1.0, std::ilogb(double(std::llabs(before))) - 23));
    return std::abs(double(after - before)) <= ulp / 2;
}

QString describe(const char *what, const Field &a, const Field &b) {
    return QStringLiteral("%1: %2 was %3, now %4")
        .arg(QLatin1String(what), a.name, a.text.left(80), b.text.left(80));
}

} // namespace

QString settingsFault(QByteArrayView input) {
    ProfileDocument doc = ProfileDocument::fromBytes(input.toByteArray());
    const ClockSettings first = core::LoadSettings(doc).settings;

    // Saved into the document made from the input, not a fresh one, so the save is tested over
    // whatever that file already held.
    core::SaveSettings(first, doc);
    const QByteArray saved = doc.toBytes();
    ProfileDocument again = ProfileDocument::fromBytes(saved);
    const core::LoadResult second = core::LoadSettings(again);
    // Any key the second load could not read means the save wrote something its own load rejects.
    if (!second.failedKeys.isEmpty())
        return QStringLiteral("the saved file does not read back: %1 failed")
            .arg(second.failedKeys.join(u", "));

    const std::vector<Field> before = fields(first);
    const std::vector<Field> after = fields(second.settings);
    // The loop bounds in fields are constants, so both lists always have the same length and
    // order.
    for (size_t i = 0; i < before.size(); ++i) {
        const Field &a = before[i];
        const Field &b = after[i];
        if (a.text == b.text)
            continue;
        // Indexes 0 to 3 are top, left, height and width; topMost at 4 must match exactly.
        const bool windowField = i < 4;
        if (windowField && withinSinglePrecision(a.text.toLongLong(), b.text.toLongLong()))
            continue;
        // Only a count the list can hold is saved.
        if (a.name == u"alarmCount" &&
            b.text.toInt() == std::clamp(a.text.toInt(), 0, core::kMaxAlarms))
            continue;
        // Each value is cut to 80 characters, so a huge fuzzed string keeps the message short.
        return describe("load, save, load", a, b);
    }

    // What was read back saves to the very same bytes.
    core::SaveSettings(second.settings, again);
    // Still holds the bytes of the first save, now overwritten by the second save: equal bytes
    // prove the cycle is stable.
    if (again.toBytes() != saved)
        return QStringLiteral("saving the values read back changed the file");
    return QString();
}

} // namespace horlane::fuzz
