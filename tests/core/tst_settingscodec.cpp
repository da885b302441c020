/*
 * Tests the settings codec by saving a ClockSettings into a ProfileDocument, turning it into
 * bytes, reading those bytes back and loading them, so every check goes through the file's text.
 * The number rows set one key in an otherwise complete file and check two things: the list of
 * failed keys and the value the field takes. The same rows run again under a C locale that writes
 * decimals with a comma. Other tests check that places, sizes and random texts survive the round
 * trip, that alarm pairs past the count stay in the file, and the exact bytes and key order of a
 * save.
 */
#include "core/SettingsCodec.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

#include <clocale>

using namespace horlane;
using core::ClockSettings;
using core::LoadSettings;
using core::SaveSettings;
using platform::ProfileDocument;

// Each slot with a _data partner runs once per row the partner adds; the comma-decimal test reuses
// the plain rows through its own data function.
class TestSettingsCodec : public QObject {
    Q_OBJECT
private slots:
    void numbersConvertOrFail_data();
    void numbersConvertOrFail();
    void numbersConvertOrFail_underCommaDecimals_data();
    void numbersConvertOrFail_underCommaDecimals();
    void failureKeepsZeroAndReadingGoesOn();
    void everyPlaceAndSizeComesBackAsSaved_data();
    void everyPlaceAndSizeComesBackAsSaved();
    void alarmPairsBeyondCountStay();
    void everyTextComesBackAsSaved();
    void keysAreWrittenInTableOrder();
};

// Each row: one key set to a value in an otherwise complete file; what the field reads as.
void TestSettingsCodec::numbersConvertOrFail_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // fails means loading must list exactly this key in failedKeys; false means the list must be
    // empty.
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("field"); // the field as text after loading

    // Halves round to the even neighbour: 1165.5 goes up to 1166 and 1164.5 goes down to 1164, so
    // the value is rounded, not cut at the point.
    QTest::newRow("height half rounds up to even") << "Position"
                                                   << "Height"
                                                   << "1165.5" << false << "1166";
    QTest::newRow("height half rounds down to even") << "Position"
                                                     << "Height"
                                                     << "1164.5" << false << "1164";
    QTest::newRow("top with a fraction") << "Position"
                                         << "Top"
                                         << "1500.7" << false << "1501";
    // Leading and trailing blanks are ignored and the sign is kept.
    QTest::newRow("blanks and sign") << "Position"
                                     << "Top"
                                     << "  -15 " << false << "-15";
    // A failed number leaves the field at 0, not at the 100 that completeFile saved for Top.
    QTest::newRow("top not a number") << "Position"
                                      << "Top"
                                      << "abc" << true << "0";
    QTest::newRow("top empty") << "Position"
                               << "Top"
                               << "" << true << "0";
    // 2147483648 is one past the largest 32-bit int, so it fails rather than wrapping.
    QTest::newRow("top beyond 32 bits") << "Position"
                                        << "Top"
                                        << "2147483648" << true << "0";
    // 300 fails while 2 passes, so this key takes a narrower range than the place and size keys.
    QTest::newRow("check state 300") << "BasicOption"
                                     << "chkTopMost"
                                     << "300" << true << "0";
    QTest::newRow("check state 2") << "BasicOption"
                                   << "chkTopMost"
                                   << "2" << false << "2";
    // The field is stored as text, but it holds the text of the number read, so 1.0 loads as 1.
    QTest::newRow("seconds flag kept as text of number") << "BasicOption"
                                                         << "SecShowSave"
                                                         << "1.0" << false << "1";
    // 255.5 rounds half to even, to 256, one past the 8-bit range, so it fails instead of loading
    // 255.
    QTest::newRow("seconds flag rounds beyond 8 bits") << "BasicOption"
                                                       << "SecShowSave"
                                                       << "255.5" << true << "0";
    // 40000 fails while -12 passes; a failed offset reads back as the text 0.
    QTest::newRow("hour offset 40000") << "WorldOption"
                                       << "DateHour"
                                       << "40000" << true << "0";
    QTest::newRow("hour offset negative") << "WorldOption"
                                          << "DateHour"
                                          << "-12" << false << "-12";
    QTest::newRow("minute offset") << "WorldOption"
                                   << "DateMinute"
                                   << "-30" << false << "-30";
    // The codec accepts -1 without failing; tst_startup shows that such a count restores no alarms
    // but is not a failed step.
    QTest::newRow("alarm count -1") << "AlarmOption"
                                    << "AlarmNum"
                                    << "-1" << false << "-1";
    // DLS takes true and false in any letter case, and also any number, where nonzero reads as
    // true.
    QTest::newRow("DLS lower-case true") << "WorldOption"
                                         << "DLS"
                                         << "true" << false << "true";
    QTest::newRow("DLS False") << "WorldOption"
                               << "DLS"
                               << "FALSE" << false << "false";
    QTest::newRow("DLS number") << "WorldOption"
                                << "DLS"
                                << "-1" << false << "true";
    // 0.4 is read as a nonzero number and gives true; rounding it to an integer first would give
    // false.
    QTest::newRow("DLS small fraction is a number, not 0") << "WorldOption"
                                                           << "DLS"
                                                           << "0.4" << false << "true";
    // A comma is no decimal point here, even in the comma-locale run, so 0,4 fails. A failed DLS
    // reads false although completeFile saved true.
    QTest::newRow("DLS comma is not a decimal point") << "WorldOption"
                                                      << "DLS"
                                                      << "0,4" << true << "false";
    QTest::newRow("DLS empty fails") << "WorldOption"
                                     << "DLS"
                                     << "" << true << "false";
    // Words other than true and false fail, yes included.
    QTest::newRow("DLS word") << "WorldOption"
                              << "DLS"
                              << "yes" << true << "false";
}

// The same rows with the C library set to a locale that writes decimals with a comma, as
// QApplication sets it from the environment of a German desktop.
void TestSettingsCodec::numbersConvertOrFail_underCommaDecimals_data() {
    // QTest takes the rows from the data function named after the test, so this one adds the same
    // rows by calling the other.
    numbersConvertOrFail_data();
}

// Runs the plain test body under de_DE.UTF-8, so number parsing that followed the C library's
// decimal point would fail every row that has a dot.
void TestSettingsCodec::numbersConvertOrFail_underCommaDecimals() {
    // setlocale with a null name only queries. The name is copied into a QByteArray because the
    // string setlocale returns may be overwritten by the next call.
    const QByteArray before = std::setlocale(LC_ALL, nullptr);
    const char *set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // A null result means the locale is not installed; the test fails with a hint instead of
    // running under the wrong locale.
    QVERIFY2(set, "locale de_DE.UTF-8 is missing: run scripts/install-deps.sh");
    // The guard restores the old locale whenever the function leaves, also when a QVERIFY or
    // QCOMPARE returns early, so later tests don't run under the comma locale.
    const auto restore = qScopeGuard([&] { std::setlocale(LC_ALL, before.constData()); });
    // Confirms that the switch took effect for number formatting before any row runs.
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
    // QFETCH inside reads the current row of this test's own data, which holds the plain rows.
    numbersConvertOrFail();
}

// Gives the loaded field as the text the rows expect. Ints go through QString::number, the seconds
// flag and the offsets come as the strings they are stored as, and DLS comes as true or false. A
// key not listed gives an empty string.
static QString fieldText(const ClockSettings &s, const QString &key) {
    if (key == u"Height")
        return QString::number(s.window.height);
    if (key == u"Top")
        return QString::number(s.window.top);
    if (key == u"chkTopMost")
        return QString::number(s.window.topMost);
    if (key == u"SecShowSave")
        return s.clock.showSeconds;
    if (key == u"DateHour")
        return s.clock.hourOffset;
    if (key == u"DateMinute")
        return s.clock.minuteOffset;
    if (key == u"AlarmNum")
        return QString::number(s.alarms.count);
    if (key == u"DLS")
        return s.clock.dlsAllowed ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// Saves one settings object so the file holds every key the save writes; a row then replaces a
// single key, so only that key can fail. The place and size are nonzero and DLS is true, so a
// failure's 0 or false differs from what was saved.
static ProfileDocument completeFile() {
    ClockSettings s;
    s.window.top = 100;
    s.window.left = 200;
    s.window.height = 630;
    s.window.width = 2700;
    s.clock.dlsAllowed = true;
    ProfileDocument doc;
    SaveSettings(s, doc);
    return doc;
}

void TestSettingsCodec::numbersConvertOrFail() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, fails);
    QFETCH(QString, field);

    ProfileDocument doc = completeFile();
    doc.setValue(section, key, value);
    // Going through toBytes and fromBytes makes the loader parse the file's text, as a real start
    // would.
    const auto loaded = LoadSettings(ProfileDocument::fromBytes(doc.toBytes()));
    // Exactly the changed key fails, or none does.
    QCOMPARE(loaded.failedKeys, fails ? QStringList{key} : QStringList{});
    QCOMPARE(fieldText(loaded.settings, key), field);
}

// Reads a file that lacks several sections. Top fails, yet the keys after it in the same section
// and the keys in later sections are still read.
void TestSettingsCodec::failureKeepsZeroAndReadingGoesOn() {
    ProfileDocument doc = ProfileDocument::fromBytes(
        "[Position]\r\nTop=abc\r\nLeft=300\r\nHeight=1165\r\nWidth=2700\r\n"
        "[WorldOption]\r\nWorldLabel=x\r\nDateHour=9\r\nDateMinute=0\r\nDLS=True\r\n");
    const auto loaded = LoadSettings(doc);
    QCOMPARE(loaded.settings.window.top, 0);
    QCOMPARE(loaded.settings.window.left, 300);
    QCOMPARE(loaded.settings.window.height, 1165);
    // DateHour is kept as its text.
    QCOMPARE(loaded.settings.clock.hourOffset, QStringLiteral("9"));
    // DLS=True, with a capital, is also the spelling the save writes.
    QVERIFY(loaded.settings.clock.dlsAllowed);
    // Every missing number fails too, in table order.
    QCOMPARE(loaded.failedKeys,
             (QStringList{"Top", "chkTopMost", "SecShowSave", "AlarmNum", "Summer"}));
}

// Whatever the save writes, the next start reads as the same value; the usual sizes are
// written as they have always been.
void TestSettingsCodec::everyPlaceAndSizeComesBackAsSaved_data() {
    // value goes into all four place and size fields; text is what the save must write for each of
    // them.
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("usual width") << 2700 << "2700";
    QTest::newRow("negative top") << -15 << "-15";
    QTest::newRow("zero") << 0 << "0";
    // 16777216 is 2 to the 24th, the last integer a single-precision float holds exactly; 16777217
    // is the first it cannot hold. A round trip through float would bring it back as 16777216.
    QTest::newRow("last exact single") << 16777216 << "16777216";
    QTest::newRow("first inexact single") << 16777217 << "16777217";
    QTest::newRow("largest") << 2147483647 << "2147483647";
    // The literal 2147483648 doesn't fit an int, so the smallest int is built from a long long and
    // converted.
    QTest::newRow("smallest") << int(-2147483648LL) << "-2147483648";
}

void TestSettingsCodec::everyPlaceAndSizeComesBackAsSaved() {
    QFETCH(int, value);
    QFETCH(QString, text);
    ClockSettings s;
    s.window.top = s.window.left = s.window.height = s.window.width = value;
    ProfileDocument doc;
    SaveSettings(s, doc);
    // The save writes plain integer digits, with a minus sign for negatives and no decimal part.
    for (const char *key : {"Top", "Left", "Height", "Width"})
        QCOMPARE(doc.value("Position", key), text);
    const auto loaded = LoadSettings(ProfileDocument::fromBytes(doc.toBytes()));
    QVERIFY(!loaded.failedKeys.contains("Width"));
    QCOMPARE(loaded.settings.window.top, value);
    QCOMPARE(loaded.settings.window.left, value);
    QCOMPARE(loaded.settings.window.height, value);
    QCOMPARE(loaded.settings.window.width, value);
}

// Shows that the save writes only as many alarm pairs as the count and leaves the pairs above it
// in the file instead of removing them.
void TestSettingsCodec::alarmPairsBeyondCountStay() {
    ClockSettings s;
    s.alarms.count = 3;
    // Entry k is written under the keys numbered k+1, so entries[2] becomes AlarmTime3 and
    // AlarmMessage3.
    for (int k = 0; k < 3; ++k)
        s.alarms.entries[k] = {QStringLiteral("2000/6/%1 9:5").arg(k + 1),
                               QStringLiteral("m%1").arg(k + 1)};
    ProfileDocument doc;
    SaveSettings(s, doc);

    // One deleted: the list now holds the first and the third.
    s.alarms.count = 2;
    // Moving the third entry down to index 1 mirrors deleting the second alarm from the list.
    s.alarms.entries[1] = s.alarms.entries[2];
    s.alarms.entries[2] = {};
    // The second save goes into the same document, so it overwrites pairs 1 and 2 only.
    SaveSettings(s, doc);

    const auto loaded = LoadSettings(ProfileDocument::fromBytes(doc.toBytes()));
    QCOMPARE(loaded.settings.alarms.count, 2);
    // Loading stops at the count, so index 1 now holds the former third alarm.
    QCOMPARE(loaded.settings.alarms.entries[1].time, QStringLiteral("2000/6/3 9:5"));
    // The old third pair is still there, since the save neither writes nor removes anything past
    // the count.
    QCOMPARE(doc.value("AlarmOption", "AlarmTime3"), QStringLiteral("2000/6/3 9:5"));
    QCOMPARE(doc.value("AlarmOption", "AlarmMessage3"), QStringLiteral("m3"));
}

// Builds a string of 0 to 23 characters. The pool mixes characters with meaning in INI syntax
// (quotes, equals, brackets, semicolon, hash, backslash, tab, blank), CJK text, an ideographic
// space and two characters outside the Basic Multilingual Plane.
static QString randomLine(QRandomGenerator &rng) {
    // Each surrogate in the pool sits next to its partner in a high-low pair, and the picking
    // below relies on that.
    static const QString pool = QStringLiteral(" \t\"'=[];#abcXYZ019\\/ソ表能アラーム時計　😀𠮷é");
    QString t;
    // bounded(0, 24) excludes 24, so lengths run from 0 to 23 and an empty text can come out.
    const int n = int(rng.bounded(0, 24));
    for (int i = 0; i < n; ++i) {
        // The index picks a UTF-16 unit, which can be one half of a pair.
        const int at = int(rng.bounded(pool.size()));
        // Keep surrogate pairs whole.
        if (pool.at(at).isLowSurrogate())
            t += pool.mid(at - 1, 2);
        else if (pool.at(at).isHighSurrogate())
            t += pool.mid(at, 2);
        else
            t += pool.at(at);
    }
    return t;
}

// Round-trips random texts through the free-text fields: the current skin path, the sound path,
// the world label, each skin slot's name and path, and each alarm's time and message.
void TestSettingsCodec::everyTextComesBackAsSaved() {
    // The fixed seed makes every run draw the same 300 sets of texts, so a failure repeats.
    QRandomGenerator rng(20001206);
    for (int round = 0; round < 300; ++round) {
        ClockSettings s;
        s.skins.currentPath = randomLine(rng);
        s.sound.path = randomLine(rng);
        s.clock.worldLabel = randomLine(rng);
        for (auto &slot : s.skins.table)
            slot = {randomLine(rng), randomLine(rng)};
        // Count 5 makes the save write the alarm pairs the loop below compares, since pairs past
        // the count are not written.
        s.alarms.count = 5;
        for (auto &a : s.alarms.entries)
            a = {randomLine(rng), randomLine(rng)};

        ProfileDocument doc;
        SaveSettings(s, doc);
        const ClockSettings back = LoadSettings(ProfileDocument::fromBytes(doc.toBytes())).settings;
        QCOMPARE(back.skins.currentPath, s.skins.currentPath);
        QCOMPARE(back.sound.path, s.sound.path);
        QCOMPARE(back.clock.worldLabel, s.clock.worldLabel);
        for (int i = 0; i < core::kSkinSlots; ++i) {
            QCOMPARE(back.skins.table[i].name, s.skins.table[i].name);
            QCOMPARE(back.skins.table[i].path, s.skins.table[i].path);
        }
        for (int k = 0; k < core::kMaxAlarms; ++k) {
            QCOMPARE(back.alarms.entries[k].time, s.alarms.entries[k].time);
            QCOMPARE(back.alarms.entries[k].message, s.alarms.entries[k].message);
        }
    }
}

// Pins the exact bytes of a save with the first-run place and size. Sections and keys come in a
// fixed order with CRLF line ends, an empty text is written as the key and =, and DLS is written
// as the word True.
void TestSettingsCodec::keysAreWrittenInTableOrder() {
    ClockSettings s;
    s.window.top = 5445;
    s.window.left = 6330;
    s.window.height = 630;
    s.window.width = 2700;
    s.sound.path = QStringLiteral("C:\\WINDOWS\\MEDIA\\Notify.wav");
    s.clock.dlsAllowed = true;
    ProfileDocument doc;
    SaveSettings(s, doc);

    // Each of the 10 skin slots writes its name under SkinDummy plus the slot number and its path
    // under SkinDummy1 plus the slot number, slot after slot: SkinDummy0, SkinDummy10, SkinDummy1,
    // SkinDummy11 and so on.
    QByteArray skins;
    for (int i = 0; i < 10; ++i)
        skins += "SkinDummy" + QByteArray::number(i) + "=\r\nSkinDummy1" + QByteArray::number(i) +
                 "=\r\n";
    // Fields the test doesn't set come out as 0 or as an empty value.
    const QByteArray expected =
        "[Position]\r\nTop=5445\r\nLeft=6330\r\nHeight=630\r\nWidth=2700\r\n"
        "[BasicOption]\r\nchkTopMost=0\r\nUISet=\r\nSecShowSave=0\r\n" +
        skins +
        "[AlarmOption]\r\nAlarmNum=0\r\n"
        "[SoundOption]\r\nSound=C:\\WINDOWS\\MEDIA\\Notify.wav\r\n"
        "[WorldOption]\r\nSummer=0\r\nWorldLabel=\r\nDateHour=0\r\n"
        "DateMinute=0\r\nDLS=True\r\n";
    QCOMPARE(doc.toBytes(), expected);
}

// QTEST_APPLESS_MAIN creates no QApplication, so nothing sets the C locale from the environment;
// the comma test sets it itself.
QTEST_APPLESS_MAIN(TestSettingsCodec)
#include "tst_settingscodec.moc"
