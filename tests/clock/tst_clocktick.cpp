/*
 * Checks computeTick, which turns the local and UTC readings and the options' text settings into
 * the local and world clock lines, and untilTextChanges, which says how long those lines stay as
 * they are. Table rows fix the world line across year ends, leap days, daylight saving and
 * saturation, and show how the setting texts are read as numbers. A brute-force test matches
 * computeTick against viaText, a step-by-step route through formatted text, for every zone from
 * worldZones(). The wait tests check that the lines change exactly at the moment returned.
 */
#include "clock/ClockTick.h"
#include "clock/WorldZones.h"
#include "text/NumberText.h"

#include <QTest>

#include <cmath>

using horlane::clock::DateTime;
using horlane::clock::TickInput;

// Lets DateTime be a column type in the data tables below.
Q_DECLARE_METATYPE(horlane::clock::DateTime)

class TestClockTick : public QObject {
    Q_OBJECT

private slots:
    void tick_data();
    void tick();
    void readsSettingsNumbers_data();
    void readsSettingsNumbers();
    void sameAsTextRoute();
    void untilTextChanges_data();
    void untilTextChanges();
};

// The local reading is fixed in tick(), so these rows vary only the UTC reading and the setting
// texts that decide the world line.
void TestClockTick::tick_data() {
    QTest::addColumn<DateTime>("utc");
    QTest::addColumn<QString>("showSeconds");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<int>("dlsState");
    QTest::addColumn<bool>("dlsEnabled");
    QTest::addColumn<QString>("world");

    const DateTime june{2000, 6, 1, 9, 5, 3};
    // Only a flag that reads as 1 shows seconds; "0" and "2" both give hours and minutes only.
    QTest::newRow("seconds 0") << june << "0"
                               << "0"
                               << "0" << 0 << true << "2000/06/01 09:05";
    QTest::newRow("seconds 1") << june << "1"
                               << "0"
                               << "0" << 0 << true << "2000/06/01 09:05:03";
    QTest::newRow("seconds 2") << june << "2"
                               << "0"
                               << "0" << 0 << true << "2000/06/01 09:05";

    QTest::newRow("into next year") << DateTime{2000, 12, 31, 13, 0, 0} << "1"
                                    << "12"
                                    << "0" << 0 << true << "2001/01/01 01:00:00";
    // 2000 is a leap year, so 23:00 on 28 February plus 2 hours is 29 February; in 2001 the same
    // sum lands on 1 March.
    QTest::newRow("into a leap day") << DateTime{2000, 2, 28, 23, 0, 0} << "1"
                                     << "2"
                                     << "0" << 0 << true << "2000/02/29 01:00:00";
    QTest::newRow("no leap day") << DateTime{2001, 2, 28, 23, 0, 0} << "1"
                                 << "2"
                                 << "0" << 0 << true << "2001/03/01 01:00:00";
    // 02:10 minus 3 hours is 23:10 on 31 December 1999, then minus 30 minutes is 22:40.
    QTest::newRow("back into last year") << DateTime{2000, 1, 1, 2, 10, 0} << "1"
                                         << "-3"
                                         << "-30" << 0 << true << "1999/12/31 22:40:00";
    QTest::newRow("worked, DLS off") << DateTime{2000, 12, 31, 23, 30, 15} << "1"
                                     << "9"
                                     << "0" << 0 << true << "2001/01/01 08:30:15";
    // The daylight-saving hour comes first: 00:30:15 on 1 January 2001, minus 3 hours is 21:30:15
    // back in 2000, minus 30 minutes is 21:00:15.
    QTest::newRow("worked, DLS on") << DateTime{2000, 12, 31, 23, 30, 15} << "1"
                                    << "-3"
                                    << "-30" << 1 << true << "2000/12/31 21:00:15";

    const DateTime midnight{2000, 6, 1, 0, 0, 45};
    // State 1 adds the hour only when daylight saving is also allowed: 00:00:45 plus 9 hours is
    // 09:00:45 here, 10:00:45 in the next row; state 2 adds nothing.
    QTest::newRow("DLS checked, not allowed") << midnight << "1"
                                              << "9"
                                              << "0" << 1 << false << "2000/06/01 09:00:45";
    QTest::newRow("DLS checked and allowed") << midnight << "1"
                                             << "9"
                                             << "0" << 1 << true << "2000/06/01 10:00:45";
    QTest::newRow("DLS, seconds hidden") << midnight << "0"
                                         << "9"
                                         << "0" << 1 << true << "2000/06/01 10:00";
    QTest::newRow("DLS indeterminate") << midnight << "1"
                                       << "9"
                                       << "0" << 2 << true << "2000/06/01 09:00:45";
    QTest::newRow("DLS over a year end") << DateTime{1999, 12, 31, 23, 30, 0} << "1"
                                         << "0"
                                         << "0" << 1 << true << "2000/01/01 00:30:00";

    // With seconds hidden the hour step drops the seconds, so 10:20:59 is cut to 10:20 before 30
    // minutes are added, giving 10:50.
    QTest::newRow("minutes start from whole minute") << DateTime{2000, 6, 1, 10, 20, 59} << "0"
                                                     << "0"
                                                     << "30" << 0 << true << "2000/06/01 10:50";
    QTest::newRow("whole minute, then over midnight") << DateTime{2000, 6, 1, 23, 59, 59} << "0"
                                                      << "0"
                                                      << "1" << 0 << true << "2000/06/02 00:00";
    QTest::newRow("zero offsets show UTC") << DateTime{2024, 2, 29, 7, 8, 9} << "1"
                                           << "0"
                                           << "0" << 0 << true << "2024/02/29 07:08:09";
    // An hour offset far past year 9999 gives that year's last second rather than a wrapped date.
    QTest::newRow("huge offset saturates") << june << "1"
                                           << "99999999999"
                                           << "0" << 0 << true << "9999/12/31 23:59:59";
}

void TestClockTick::tick() {
    QFETCH(DateTime, utc);
    QFETCH(QString, showSeconds);
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(int, dlsState);
    QFETCH(bool, dlsEnabled);
    QFETCH(QString, world);

    // Only the pattern choice reaches the local line, which the second check confirms.
    const DateTime local{2000, 6, 1, 9, 5, 3};
    const auto texts =
        horlane::clock::computeTick({local, utc, showSeconds, hour, minute, dlsState, dlsEnabled});
    QCOMPARE(texts.world, world);
    QCOMPARE(texts.local, showSeconds == u"1" ? QStringLiteral("2000/06/01 09:05:03")
                                              : QStringLiteral("2000/06/01 09:05"));
}

// The controls hold settings text; it is read the way the settings read numbers.
void TestClockTick::readsSettingsNumbers_data() {
    QTest::addColumn<QString>("showSeconds");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("world");

    // The flag is compared as a number with 1, so "1.0", " +1 " and "01" show seconds, while
    // "1.5", a word and empty text hide them.
    QTest::newRow("1.0 shows seconds") << "1.0"
                                       << "0"
                                       << "0"
                                       << "2000/06/01 09:05:03";
    QTest::newRow("blanks and sign") << " +1 "
                                     << " 2 "
                                     << "0"
                                     << "2000/06/01 11:05:03";
    QTest::newRow("leading zero") << "01"
                                  << "0"
                                  << "0"
                                  << "2000/06/01 09:05:03";
    QTest::newRow("1.5 hides") << "1.5"
                               << "0"
                               << "0"
                               << "2000/06/01 09:05";
    QTest::newRow("word hides") << "True"
                                << "0"
                                << "0"
                                << "2000/06/01 09:05";
    QTest::newRow("empty hides") << ""
                                 << "0"
                                 << "0"
                                 << "2000/06/01 09:05";
    // Offsets round to whole numbers with halves to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5
    // to -2, giving 11:05, 13:05 and 07:05.
    QTest::newRow("half to even, down") << "1"
                                        << "2.5"
                                        << "0"
                                        << "2000/06/01 11:05:03";
    QTest::newRow("half to even, up") << "1"
                                      << "3.5"
                                      << "0"
                                      << "2000/06/01 13:05:03";
    QTest::newRow("negative half") << "1"
                                   << "-2.5"
                                   << "0"
                                   << "2000/06/01 07:05:03";
    // Each offset is rounded on its own: 1.6 hours becomes 2 and .4 minutes becomes 0, so 09:05:03
    // moves to 11:05:03.
    QTest::newRow("fraction") << "1"
                              << "1.6"
                              << ".4"
                              << "2000/06/01 11:05:03";
    QTest::newRow("minute half") << "1"
                                 << "0"
                                 << "29.5"
                                 << "2000/06/01 09:35:03";
    // Text that does not read as a number counts as 0, including exponent form "1e2", a second
    // decimal point and a lone sign.
    QTest::newRow("not a number is 0") << "1"
                                       << "abc"
                                       << "1e2"
                                       << "2000/06/01 09:05:03";
    QTest::newRow("empty is 0") << "1"
                                << ""
                                << ""
                                << "2000/06/01 09:05:03";
    QTest::newRow("two points") << "1"
                                << "1.2.3"
                                << "-"
                                << "2000/06/01 09:05:03";
}

void TestClockTick::readsSettingsNumbers() {
    QFETCH(QString, showSeconds);
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, world);

    // UTC and local are the same instant, so each row is judged by the world line alone.
    const DateTime t{2000, 6, 1, 9, 5, 3};
    QCOMPARE(horlane::clock::computeTick({t, t, showSeconds, hour, minute, 0, true}).world, world);
}

namespace {

// The two display patterns the tick is defined by.
constexpr char16_t kPatternWithSeconds[] = u"yyyy/mm/dd hh:nn:ss";
constexpr char16_t kPatternWithoutSeconds[] = u"yyyy/mm/dd hh:nn";

// Every step the long way, through text, as the tick is defined.
horlane::clock::TickTexts viaText(const TickInput &in) {
    using namespace horlane::clock;
    // Rounds the parsed number to the nearest whole, halves to even, with unreadable text as 0.
    const auto whole = [](const QString &text) {
        return std::llround(std::nearbyint(horlane::text::parseNumberText(text).value_or(0)));
    };
    const QString pattern = horlane::text::parseNumberText(in.showSeconds) == 1.0
                                ? QString::fromUtf16(kPatternWithSeconds)
                                : QString::fromUtf16(kPatternWithoutSeconds);
    const DateTime &u = in.utcNow;
    // The UTC reading is written unpadded, such as 2000/6/1 9:5:3, and parsed back, so this route
    // also relies on parseDateTime reading that form.
    const QString utcText = QStringLiteral("%1/%2/%3 %4:%5:%6")
                                .arg(u.year)
                                .arg(u.month)
                                .arg(u.day)
                                .arg(u.hour)
                                .arg(u.minute)
                                .arg(u.second);
    DateTime base = parseDateTime(utcText).value();
    if (in.dlsState == 1 && in.dlsEnabled)
        base = parseDateTime(formatDateTime(addHours(base, 1), u"yyyy/mm/dd hh:nn:ss")).value();
    // The hour step is formatted with the display pattern, so hidden seconds are lost before the
    // minutes are added.
    const QString step6 = formatDateTime(addHours(base, whole(in.hourOffset)), pattern);
    const DateTime step7 = addMinutes(parseDateTime(step6).value(), whole(in.minuteOffset));
    return {formatDateTime(in.localNow, pattern), formatDateTime(step7, pattern)};
}

} // namespace

void TestClockTick::sameAsTextRoute() {
    // Instants around leap days, year ends and an ordinary midday, each crossed with every zone,
    // both seconds flags, three daylight-saving states and both allow settings.
    const DateTime instants[] = {
        {2000, 2, 28, 23, 59, 59}, {2000, 2, 29, 0, 30, 1}, {2001, 2, 28, 22, 29, 30},
        {1999, 12, 31, 23, 0, 0},  {2000, 1, 1, 0, 0, 0},   {2024, 7, 15, 12, 45, 17},
    };
    // A half, a blank-padded sign, unreadable text and a negative half, each used as both offsets
    // with daylight saving on.
    const QString extraOffsets[] = {QStringLiteral("2.5"), QStringLiteral(" -7 "),
                                    QStringLiteral("x"), QStringLiteral("-0.5")};
    int checked = 0;
    for (const DateTime &utc : instants) {
        for (const auto &zone : horlane::clock::worldZones()) {
            for (const char *seconds : {"0", "1"}) {
                for (int dls : {0, 1, 2}) {
                    for (bool enabled : {false, true}) {
                        const TickInput in{utc,
                                           utc,
                                           QString::fromLatin1(seconds),
                                           QString::number(zone.hourOffset),
                                           QString::number(zone.minuteOffset),
                                           dls,
                                           enabled};
                        const auto got = computeTick(in);
                        const auto want = viaText(in);
                        QCOMPARE(got.local, want.local);
                        QCOMPARE(got.world, want.world);
                        ++checked;
                    }
                }
            }
        }
        for (const QString &offset : extraOffsets) {
            const TickInput in{utc, utc, QStringLiteral("0"), offset, offset, 1, true};
            QCOMPARE(computeTick(in).world, viaText(in).world);
        }
    }
    // Each zone gives 72 counted cases (6 instants × 2 × 3 × 2), so 4000 is passed only with at
    // least 56 zones; the extra offsets are not counted.
    QVERIFY(checked > 4000);
}

void TestClockTick::untilTextChanges_data() {
    QTest::addColumn<DateTime>("local");
    QTest::addColumn<DateTime>("utc");
    QTest::addColumn<int>("intoSecond");
    QTest::addColumn<QString>("showSeconds");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<int>("expectedMs");

    // Local is UTC plus 9 hours; intoSecond is how many milliseconds past the whole second the
    // reading was taken.
    const DateTime local{2000, 6, 1, 9, 5, 3};
    const DateTime utc{2000, 6, 1, 0, 5, 3};
    // With seconds shown the text turns at the next second: 250 ms in leaves 750 ms, on the second
    // a full 1000, at 999 ms just 1.
    QTest::newRow("seconds, into the second") << local << utc << 250 << "1"
                                              << "9" << 750;
    QTest::newRow("seconds, on the second") << local << utc << 0 << "1"
                                            << "0" << 1000;
    QTest::newRow("seconds, at its end") << local << utc << 999 << "1"
                                         << "-3" << 1;
    // With seconds hidden it turns at the next minute: from 09:05:03 plus 250 ms that is 57 s less
    // 250 ms, 56750; flag "2" hides seconds too, so from 09:05:03.000 it is 57000.
    QTest::newRow("minutes") << local << utc << 250 << "0"
                             << "9" << 56750;
    QTest::newRow("flag 2 counts as minutes") << local << utc << 0 << "2"
                                              << "0" << 57000;
    QTest::newRow("minutes, last instant")
        << DateTime{2000, 6, 1, 9, 5, 59} << DateTime{2000, 6, 1, 0, 5, 59} << 999 << "0"
        << "0" << 1;
    QTest::newRow("minutes, on the minute")
        << DateTime{2000, 12, 31, 23, 59, 0} << DateTime{2000, 12, 31, 14, 59, 0} << 0 << "0"
        << "12" << 60000;
    // A zone that is not whole minutes from UTC (a local mean time): the world line turns
    // first, then the local line.
    QTest::newRow("local line off the UTC minute")
        << DateTime{1880, 1, 1, 9, 24, 10} << DateTime{1880, 1, 1, 0, 5, 51} << 100 << "0"
        << "0" << 8900;
    // The wait is to whichever line changes first: 8.9 s to the next minute on one line against
    // 49.9 s on the other gives 8900 ms in both rows.
    QTest::newRow("world line off the local minute")
        << DateTime{1880, 1, 1, 9, 24, 51} << DateTime{1880, 1, 1, 0, 5, 10} << 100 << "0"
        << "0" << 8900;
}

// The texts stay as they are until the moment given, and change exactly then.
void TestClockTick::untilTextChanges() {
    QFETCH(DateTime, local);
    QFETCH(DateTime, utc);
    QFETCH(int, intoSecond);
    QFETCH(QString, showSeconds);
    QFETCH(QString, hour);
    QFETCH(int, expectedMs);

    using namespace std::chrono;
    const TickInput in{local, utc, showSeconds, hour, QStringLiteral("0"), 0, true};
    const milliseconds wait = horlane::clock::untilTextChanges(in, milliseconds{intoSecond});
    QCOMPARE(wait.count(), expectedMs);

    // The clocks read `ms` after the reading of `in`.
    const auto later = [&](long long ms) {
        // DateTime keeps whole seconds, so only seconds completed since the reading's whole second
        // are added: at 250 ms in, 749 ms later adds none and 750 ms later adds one.
        const seconds whole{(intoSecond + ms) / 1000};
        TickInput at = in;
        at.localNow = DateTime::fromSeconds(local.toSeconds() + whole);
        at.utcNow = DateTime::fromSeconds(utc.toSeconds() + whole);
        return horlane::clock::computeTick(at);
    };
    const auto now = horlane::clock::computeTick(in);
    // One millisecond before the wait nothing may differ, and at the wait at least one line must,
    // so the wait is neither early nor late.
    const auto justBefore = later(wait.count() - 1);
    const auto atChange = later(wait.count());
    QCOMPARE(justBefore.local, now.local);
    QCOMPARE(justBefore.world, now.world);
    QVERIFY(atChange.local != now.local || atChange.world != now.world);
}

QTEST_APPLESS_MAIN(TestClockTick)
#include "tst_clocktick.moc"
