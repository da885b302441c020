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
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("field"); // the field as text after loading

    QTest::newRow("height half rounds up to even") << "Position"
                                                   << "Height"
                                                   << "1165.5" << false << "1166";
    QTest::newRow("height half rounds down to even") << "Position"
                                                     << "Height"
                                                     << "1164.5" << false << "1164";
    QTest::newRow("top with a fraction") << "Position"
                                         << "Top"
                                         << "1500.7" << false << "1501";
    QTest::newRow("blanks and sign") << "Position"
                                     << "Top"
                                     << "  -15 " << false << "-15";
    QTest::newRow("top not a number") << "Position"
                                      << "Top"
                                      << "abc" << true << "0";
    QTest::newRow("top empty") << "Position"
                               << "Top"
                               << "" << true << "0";
    QTest::newRow("top beyond 32 bits") << "Position"
                                        << "Top"
                                        << "2147483648" << true << "0";
    QTest::newRow("check state 300") << "BasicOption"
                                     << "chkTopMost"
                                     << "300" << true << "0";
    QTest::newRow("check state 2") << "BasicOption"
                                   << "chkTopMost"
                                   << "2" << false << "2";
    QTest::newRow("seconds flag kept as text of number") << "BasicOption"
                                                         << "SecShowSave"
                                                         << "1.0" << false << "1";
    QTest::newRow("seconds flag rounds beyond 8 bits") << "BasicOption"
                                                       << "SecShowSave"
                                                       << "255.5" << true << "0";
    QTest::newRow("hour offset 40000") << "WorldOption"
                                       << "DateHour"
                                       << "40000" << true << "0";
    QTest::newRow("hour offset negative") << "WorldOption"
                                          << "DateHour"
                                          << "-12" << false << "-12";
    QTest::newRow("minute offset") << "WorldOption"
                                   << "DateMinute"
                                   << "-30" << false << "-30";
    QTest::newRow("alarm count -1") << "AlarmOption"
                                    << "AlarmNum"
                                    << "-1" << false << "-1";
    QTest::newRow("DLS lower-case true") << "WorldOption"
                                         << "DLS"
                                         << "true" << false << "true";
    QTest::newRow("DLS False") << "WorldOption"
                               << "DLS"
                               << "FALSE" << false << "false";
    QTest::newRow("DLS number") << "WorldOption"
                                << "DLS"
                                << "-1" << false << "true";
    QTest::newRow("DLS small fraction is a number, not 0") << "WorldOption"
                                                           << "DLS"
                                                           << "0.4" << false << "true";
    QTest::newRow("DLS comma is not a decimal point") << "WorldOption"
                                                      << "DLS"
                                                      << "0,4" << true << "false";
    QTest::newRow("DLS empty fails") << "WorldOption"
                                     << "DLS"
                                     << "" << true << "false";
    QTest::newRow("DLS word") << "WorldOption"
                              << "DLS"
                              << "yes" << true << "false";
}

// The same rows with the C library set to a locale that writes decimals with a comma, as
// QApplication sets it from the environment of a German desktop.
void TestSettingsCodec::numbersConvertOrFail_underCommaDecimals_data() {
    numbersConvertOrFail_data();
}

void TestSettingsCodec::numbersConvertOrFail_underCommaDecimals() {
    const QByteArray before = std::setlocale(LC_ALL, nullptr);
    const char *set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    QVERIFY2(set, "locale de_DE.UTF-8 is missing: run scripts/install-deps.sh");
    const auto restore = qScopeGuard([&] { std::setlocale(LC_ALL, before.constData()); });
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
    numbersConvertOrFail();
}

static QString fieldText(const ClockSettings &s, const QString &key) {
    if (key == u"Height")
        return QString::number(s.height);
    if (key == u"Top")
        return QString::number(s.top);
    if (key == u"chkTopMost")
        return QString::number(s.topMost);
    if (key == u"SecShowSave")
        return s.showSeconds;
    if (key == u"DateHour")
        return s.hourOffset;
    if (key == u"DateMinute")
        return s.minuteOffset;
    if (key == u"AlarmNum")
        return QString::number(s.alarmCount);
    if (key == u"DLS")
        return s.dlsAllowed ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

static ProfileDocument completeFile() {
    ClockSettings s;
    s.top = 100;
    s.left = 200;
    s.height = 630;
    s.width = 2700;
    s.dlsAllowed = true;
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
    const auto loaded = LoadSettings(ProfileDocument::fromBytes(doc.toBytes()));
    QCOMPARE(loaded.failedKeys, fails ? QStringList{key} : QStringList{});
    QCOMPARE(fieldText(loaded.settings, key), field);
}

void TestSettingsCodec::failureKeepsZeroAndReadingGoesOn() {
    ProfileDocument doc = ProfileDocument::fromBytes(
        "[Position]\r\nTop=abc\r\nLeft=300\r\nHeight=1165\r\nWidth=2700\r\n"
        "[WorldOption]\r\nWorldLabel=x\r\nDateHour=9\r\nDateMinute=0\r\nDLS=True\r\n");
    const auto loaded = LoadSettings(doc);
    QCOMPARE(loaded.settings.top, 0);
    QCOMPARE(loaded.settings.left, 300);
    QCOMPARE(loaded.settings.height, 1165);
    QCOMPARE(loaded.settings.hourOffset, QStringLiteral("9"));
    QVERIFY(loaded.settings.dlsAllowed);
    // Every missing number fails too, in table order.
    QCOMPARE(loaded.failedKeys,
             (QStringList{"Top", "chkTopMost", "SecShowSave", "AlarmNum", "Summer"}));
}

// Whatever the save writes, the next start reads as the same value; the usual sizes are
// written as they have always been.
void TestSettingsCodec::everyPlaceAndSizeComesBackAsSaved_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("usual width") << 2700 << "2700";
    QTest::newRow("negative top") << -15 << "-15";
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("last exact single") << 16777216 << "16777216";
    QTest::newRow("first inexact single") << 16777217 << "16777217";
    QTest::newRow("largest") << 2147483647 << "2147483647";
    QTest::newRow("smallest") << int(-2147483648LL) << "-2147483648";
}

void TestSettingsCodec::everyPlaceAndSizeComesBackAsSaved() {
    QFETCH(int, value);
    QFETCH(QString, text);
    ClockSettings s;
    s.top = s.left = s.height = s.width = value;
    ProfileDocument doc;
    SaveSettings(s, doc);
    for (const char *key : {"Top", "Left", "Height", "Width"})
        QCOMPARE(doc.value("Position", key), text);
    const auto loaded = LoadSettings(ProfileDocument::fromBytes(doc.toBytes()));
    QVERIFY(!loaded.failedKeys.contains("Width"));
    QCOMPARE(loaded.settings.top, value);
    QCOMPARE(loaded.settings.left, value);
    QCOMPARE(loaded.settings.height, value);
    QCOMPARE(loaded.settings.width, value);
}

void TestSettingsCodec::alarmPairsBeyondCountStay() {
    ClockSettings s;
    s.alarmCount = 3;
    for (int k = 0; k < 3; ++k)
        s.alarms[k] = {QStringLiteral("2000/6/%1 9:5").arg(k + 1),
                       QStringLiteral("m%1").arg(k + 1)};
    ProfileDocument doc;
    SaveSettings(s, doc);

    // One deleted: the list now holds the first and the third.
    s.alarmCount = 2;
    s.alarms[1] = s.alarms[2];
    s.alarms[2] = {};
    SaveSettings(s, doc);

    const auto loaded = LoadSettings(ProfileDocument::fromBytes(doc.toBytes()));
    QCOMPARE(loaded.settings.alarmCount, 2);
    QCOMPARE(loaded.settings.alarms[1].time, QStringLiteral("2000/6/3 9:5"));
    QCOMPARE(doc.value("AlarmOption", "AlarmTime3"), QStringLiteral("2000/6/3 9:5"));
    QCOMPARE(doc.value("AlarmOption", "AlarmMessage3"), QStringLiteral("m3"));
}

static QString randomLine(QRandomGenerator &rng) {
    static const QString pool = QStringLiteral(" \t\"'=[];#abcXYZ019\\/ソ表能アラーム時計　😀𠮷é");
    QString t;
    const int n = int(rng.bounded(0, 24));
    for (int i = 0; i < n; ++i) {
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

void TestSettingsCodec::everyTextComesBackAsSaved() {
    QRandomGenerator rng(20001206);
    for (int round = 0; round < 300; ++round) {
        ClockSettings s;
        s.skinPath = randomLine(rng);
        s.soundPath = randomLine(rng);
        s.worldLabel = randomLine(rng);
        for (auto &slot : s.skins)
            slot = {randomLine(rng), randomLine(rng)};
        s.alarmCount = 5;
        for (auto &a : s.alarms)
            a = {randomLine(rng), randomLine(rng)};

        ProfileDocument doc;
        SaveSettings(s, doc);
        const ClockSettings back = LoadSettings(ProfileDocument::fromBytes(doc.toBytes())).settings;
        QCOMPARE(back.skinPath, s.skinPath);
        QCOMPARE(back.soundPath, s.soundPath);
        QCOMPARE(back.worldLabel, s.worldLabel);
        for (int i = 0; i < core::kSkinSlots; ++i) {
            QCOMPARE(back.skins[i].name, s.skins[i].name);
            QCOMPARE(back.skins[i].path, s.skins[i].path);
        }
        for (int k = 0; k < core::kMaxAlarms; ++k) {
            QCOMPARE(back.alarms[k].time, s.alarms[k].time);
            QCOMPARE(back.alarms[k].message, s.alarms[k].message);
        }
    }
}

void TestSettingsCodec::keysAreWrittenInTableOrder() {
    ClockSettings s;
    s.top = 5445;
    s.left = 6330;
    s.height = 630;
    s.width = 2700;
    s.soundPath = QStringLiteral("C:\\WINDOWS\\MEDIA\\Notify.wav");
    s.dlsAllowed = true;
    ProfileDocument doc;
    SaveSettings(s, doc);

    QByteArray skins;
    for (int i = 0; i < 10; ++i)
        skins += "SkinDummy" + QByteArray::number(i) + "=\r\nSkinDummy1" + QByteArray::number(i) +
                 "=\r\n";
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

QTEST_APPLESS_MAIN(TestSettingsCodec)
#include "tst_settingscodec.moc"
