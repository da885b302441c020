#include "SettingsCodec.h"

#include "text/FixedText.h"
#include "text/NumberText.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace horlane::core {

using platform::ProfileDocument;

namespace {

enum class Kind { Int32, UInt8, Int16, Text, Boolean };

// One row of the key table: where the value lives and how it converts.
struct Row {
    QString section;
    QString key;
    Kind kind;
    std::function<void(ClockSettings &, std::int64_t)> setNumber;
    std::function<void(ClockSettings &, const QString &)> setText;
    std::function<QString(const ClockSettings &)> get;
};

QString skinNameKey(int i) {
    return QStringLiteral("SkinDummy%1").arg(i);
}
QString skinPathKey(int i) {
    return QStringLiteral("SkinDummy1%1").arg(i);
}

std::vector<Row> keyTable() {
    const QString pos = text::text(keys::kPosition);
    const QString basic = text::text(keys::kBasicOption);
    const QString alarm = text::text(keys::kAlarmOption);
    const QString sound = text::text(keys::kSoundOption);
    const QString world = text::text(keys::kWorldOption);
    using S = ClockSettings;
    std::vector<Row> rows;
    auto number = [&](const QString &sec, const char *key, Kind kind,
                      std::function<void(S &, std::int64_t)> set,
                      std::function<QString(const S &)> get) {
        rows.push_back(
            {sec, QString::fromLatin1(key), kind, std::move(set), nullptr, std::move(get)});
    };
    auto text = [&](const QString &sec, const QString &key,
                    std::function<void(S &, const QString &)> set,
                    std::function<QString(const S &)> get) {
        rows.push_back({sec, key, Kind::Text, nullptr, std::move(set), std::move(get)});
    };

    number(
        pos, "Top", Kind::Int32, [](S &s, auto v) { s.top = std::int32_t(v); },
        [](const S &s) { return positionText(s.top); });
    number(
        pos, "Left", Kind::Int32, [](S &s, auto v) { s.left = std::int32_t(v); },
        [](const S &s) { return positionText(s.left); });
    number(
        pos, "Height", Kind::Int32, [](S &s, auto v) { s.height = std::int32_t(v); },
        [](const S &s) { return positionText(s.height); });
    number(
        pos, "Width", Kind::Int32, [](S &s, auto v) { s.width = std::int32_t(v); },
        [](const S &s) { return positionText(s.width); });
    number(
        basic, "chkTopMost", Kind::UInt8, [](S &s, auto v) { s.topMost = int(v); },
        [](const S &s) { return QString::number(s.topMost); });
    text(
        basic, QStringLiteral("UISet"), [](S &s, const QString &v) { s.skinPath = v; },
        [](const S &s) { return s.skinPath; });
    number(
        basic, "SecShowSave", Kind::UInt8, [](S &s, auto v) { s.showSeconds = QString::number(v); },
        [](const S &s) { return s.showSeconds; });
    for (int i = 0; i < kSkinSlots; ++i) {
        text(
            basic, skinNameKey(i), [i](S &s, const QString &v) { s.skins[i].name = v; },
            [i](const S &s) { return s.skins[i].name; });
        text(
            basic, skinPathKey(i), [i](S &s, const QString &v) { s.skins[i].path = v; },
            [i](const S &s) { return s.skins[i].path; });
    }
    number(
        alarm, "AlarmNum", Kind::Int16, [](S &s, auto v) { s.alarmCount = int(v); },
        [](const S &s) { return QString::number(std::clamp(s.alarmCount, 0, kMaxAlarms)); });
    for (int k = 0; k < kMaxAlarms; ++k) {
        text(
            alarm, QStringLiteral("AlarmTime%1").arg(k + 1),
            [k](S &s, const QString &v) { s.alarms[k].time = v; },
            [k](const S &s) { return s.alarms[k].time; });
        text(
            alarm, QStringLiteral("AlarmMessage%1").arg(k + 1),
            [k](S &s, const QString &v) { s.alarms[k].message = v; },
            [k](const S &s) { return s.alarms[k].message; });
    }
    text(
        sound, QStringLiteral("Sound"), [](S &s, const QString &v) { s.soundPath = v; },
        [](const S &s) { return s.soundPath; });
    number(
        world, "Summer", Kind::UInt8, [](S &s, auto v) { s.summer = int(v); },
        [](const S &s) { return QString::number(s.summer); });
    text(
        world, QStringLiteral("WorldLabel"), [](S &s, const QString &v) { s.worldLabel = v; },
        [](const S &s) { return s.worldLabel; });
    number(
        world, "DateHour", Kind::Int16, [](S &s, auto v) { s.hourOffset = QString::number(v); },
        [](const S &s) { return s.hourOffset; });
    number(
        world, "DateMinute", Kind::Int16, [](S &s, auto v) { s.minuteOffset = QString::number(v); },
        [](const S &s) { return s.minuteOffset; });
    number(
        world, "DLS", Kind::Boolean, [](S &s, auto v) { s.dlsAllowed = v != 0; },
        [](const S &s) { return s.dlsAllowed ? QStringLiteral("True") : QStringLiteral("False"); });
    return rows;
}

const std::vector<Row> &rows() {
    static const std::vector<Row> table = keyTable();
    return table;
}

bool isAlarmPairKey(const QString &key) {
    return key.startsWith(u"AlarmTime") || key.startsWith(u"AlarmMessage");
}

} // namespace

QString positionText(std::int32_t value) {
    // The integer's own digits. A single-precision number prints the same text up to 2^24,
    // far beyond any screen, but rounds above it: 2147483647 became 2147483648, which no
    // longer reads back as a 32-bit value.
    return QString::number(value);
}

LoadResult LoadSettings(const ProfileDocument &doc) {
    LoadResult out;
    ClockSettings &s = out.settings;
    // Numbers that fail keep their zero value, not the first-run default.
    s.showSeconds = s.hourOffset = s.minuteOffset = QStringLiteral("0");
    for (const Row &row : rows()) {
        const QString value = doc.value(row.section, row.key);
        if (row.kind == Kind::Text) {
            row.setText(s, value);
            continue;
        }
        std::optional<std::int64_t> n;
        switch (row.kind) {
        case Kind::Int32:
            n = text::parseIntegerText(value, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max());
            break;
        case Kind::Int16:
            n = text::parseIntegerText(value, -32768, 32767);
            break;
        case Kind::UInt8:
            n = text::parseIntegerText(value, 0, 255);
            break;
        case Kind::Boolean:
            if (const auto b = text::parseBooleanText(value))
                n = *b ? 1 : 0;
            break;
        case Kind::Text:
            break;
        }
        if (n)
            row.setNumber(s, *n);
        else
            out.failedKeys << row.key;
    }
    return out;
}

void SaveSettings(const ClockSettings &s, ProfileDocument &doc) {
    const int count = std::clamp(s.alarmCount, 0, kMaxAlarms);
    int pairKeysWritten = 0;
    for (const Row &row : rows()) {
        if (isAlarmPairKey(row.key)) {
            // Only the pairs of the alarms in the list; later ones stay as they are.
            if (pairKeysWritten++ >= 2 * count)
                continue;
        }
        doc.setValue(row.section, row.key, row.get(s));
    }
}

} // namespace horlane::core
