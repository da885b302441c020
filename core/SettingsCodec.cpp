/*
 * Maps every value in Horlane.ini to a field of ClockSettings through one table of rows, built
 * once and shared by loading and saving, so both walk the keys in the same order. Each row names
 * its section and key, a kind that decides how the text is parsed, the setter for that kind, and a
 * getter that gives the text to write. Loading records every key whose number or Boolean fails to
 * convert. Saving writes into a document that may already hold other lines, skipping the alarm
 * pairs beyond the alarm count.
 */
#include "SettingsCodec.h"

#include "text/FixedText.h"
#include "text/NumberText.h"

#include <functional>
#include <limits>
#include <vector>

namespace horlane::core {

using platform::ProfileDocument;

namespace {

// On load the kind sets the accepted range: Int32 the full 32-bit range, Int16 -32768 to 32767,
// UInt8 0 to 255, Boolean whatever parseBooleanText accepts; Text rows never fail.
enum class Kind { Int32, UInt8, Int16, Text, Boolean };

// One row of the key table: where the value lives and how it converts.
struct Row {
    QString section;
    QString key;
    Kind kind;
    // Exactly one setter is filled: setNumber for the number kinds and the Boolean, setText for
    // Text, and LoadSettings calls only the one that matches the kind.
    std::function<void(ClockSettings &, std::int64_t)> setNumber;
    std::function<void(ClockSettings &, const QString &)> setText;
    std::function<QString(const ClockSettings &)> get;
};

// The decimal text of a window place or size: the integer's own digits, so every value
// written reads back as the same 32-bit number.
QString positionText(std::int32_t value) {
    return QString::number(value);
}

// The slot number is appended to the name, so slot 2 gives SkinDummy2 for its name and SkinDummy12
// for its path.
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
    // Number rows take Latin-1 key names and leave setText empty; the text helper below leaves
    // setNumber empty instead.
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
        pos, "Top", Kind::Int32, [](S &s, auto v) { s.window.top = std::int32_t(v); },
        [](const S &s) { return positionText(s.window.top); });
    number(
        pos, "Left", Kind::Int32, [](S &s, auto v) { s.window.left = std::int32_t(v); },
        [](const S &s) { return positionText(s.window.left); });
    number(
        pos, "Height", Kind::Int32, [](S &s, auto v) { s.window.height = std::int32_t(v); },
        [](const S &s) { return positionText(s.window.height); });
    number(
        pos, "Width", Kind::Int32, [](S &s, auto v) { s.window.width = std::int32_t(v); },
        [](const S &s) { return positionText(s.window.width); });
    number(
        basic, "chkTopMost", Kind::UInt8, [](S &s, auto v) { s.window.topMost = int(v); },
        [](const S &s) { return QString::number(s.window.topMost); });
    text(
        basic, QStringLiteral("UISet"), [](S &s, const QString &v) { s.skins.currentPath = v; },
        [](const S &s) { return s.skins.currentPath; });
    // Parsed as a byte but kept as text: a stored 1 becomes "1", and the getter writes that text
    // back unchanged.
    number(
        basic, "SecShowSave", Kind::UInt8,
        [](S &s, auto v) { s.clock.showSeconds = QString::number(v); },
        [](const S &s) { return s.clock.showSeconds; });
    for (int i = 0; i < kSkinSlots; ++i) {
        text(
            basic, skinNameKey(i), [i](S &s, const QString &v) { s.skins.table[i].name = v; },
            [i](const S &s) { return s.skins.table[i].name; });
        text(
            basic, skinPathKey(i), [i](S &s, const QString &v) { s.skins.table[i].path = v; },
            [i](const S &s) { return s.skins.table[i].path; });
    }
    number(
        alarm, "AlarmNum", Kind::Int16, [](S &s, auto v) { s.alarms.count = int(v); },
        [](const S &s) { return QString::number(s.alarms.count); });
    // Keys count from 1, so entries[0] uses AlarmTime1 and AlarmMessage1; each time row comes
    // right before its message row, which the pair counting in SaveSettings relies on.
    for (int k = 0; k < kMaxAlarms; ++k) {
        text(
            alarm, QStringLiteral("AlarmTime%1").arg(k + 1),
            [k](S &s, const QString &v) { s.alarms.entries[k].time = v; },
            [k](const S &s) { return s.alarms.entries[k].time; });
        text(
            alarm, QStringLiteral("AlarmMessage%1").arg(k + 1),
            [k](S &s, const QString &v) { s.alarms.entries[k].message = v; },
            [k](const S &s) { return s.alarms.entries[k].message; });
    }
    text(
        sound, QStringLiteral("Sound"), [](S &s, const QString &v) { s.sound.path = v; },
        [](const S &s) { return s.sound.path; });
    number(
        world, "Summer", Kind::UInt8, [](S &s, auto v) { s.clock.summer = int(v); },
        [](const S &s) { return QString::number(s.clock.summer); });
    text(
        world, QStringLiteral("WorldLabel"), [](S &s, const QString &v) { s.clock.worldLabel = v; },
        [](const S &s) { return s.clock.worldLabel; });
    number(
        world, "DateHour", Kind::Int16,
        [](S &s, auto v) { s.clock.hourOffset = QString::number(v); },
        [](const S &s) { return s.clock.hourOffset; });
    number(
        world, "DateMinute", Kind::Int16,
        [](S &s, auto v) { s.clock.minuteOffset = QString::number(v); },
        [](const S &s) { return s.clock.minuteOffset; });
    // Written as True or False and read back through parseBooleanText; any nonzero parsed value
    // sets the flag.
    number(
        world, "DLS", Kind::Boolean, [](S &s, auto v) { s.clock.dlsAllowed = v != 0; },
        [](const S &s) {
            return s.clock.dlsAllowed ? QStringLiteral("True") : QStringLiteral("False");
        });
    return rows;
}

// Built on the first call only; a function-local static is initialised once even when several
// threads get here together.
const std::vector<Row> &rows() {
    static const std::vector<Row> table = keyTable();
    return table;
}

// Matches every AlarmTimeN and AlarmMessageN key by prefix; AlarmNum does not match, so the count
// itself is always written.
bool isAlarmPairKey(const QString &key) {
    return key.startsWith(u"AlarmTime") || key.startsWith(u"AlarmMessage");
}

} // namespace

LoadResult LoadSettings(const ProfileDocument &doc) {
    LoadResult out;
    // Numbers that fail keep their zero value.
    ClockSettings &s = out.settings;
    for (const Row &row : rows()) {
        const QString value = doc.value(row.section, row.key);
        // Text rows take the document's value as it stands, whatever value() gives for a key the
        // file lacks.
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
        // A failed conversion leaves the field as the default ClockSettings holds it and records
        // the key; ClockApp treats any recorded key as a partial load.
        if (n)
            row.setNumber(s, *n);
        else
            out.failedKeys << row.key;
    }
    return out;
}

void SaveSettings(const ClockSettings &s, ProfileDocument &doc) {
    int pairKeysWritten = 0;
    for (const Row &row : rows()) {
        if (isAlarmPairKey(row.key)) {
            // Only the pairs of the alarms in the list; later ones stay as they are.
            if (pairKeysWritten++ >= 2 * s.alarms.count)
                continue;
        }
        // Every other row is written whatever its value, so keys that failed to load are written
        // back with the value their owner now holds.
        doc.setValue(row.section, row.key, row.get(s));
    }
}

} // namespace horlane::core
