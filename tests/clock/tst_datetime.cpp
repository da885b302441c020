/*
 * Checks the clock's DateTime type through Qt Test data-driven slots, where each *_data slot fills
 * a table and its partner slot runs once per row. The checks cover second counts from the 1970
 * epoch, clamping at the ends of years 1 to 9999, and hour and minute arithmetic across month,
 * year and leap-day borders. They also cover pattern formatting with formatDateTime and strict
 * parsing with parseDateTime.
 */
#include "clock/DateTime.h"

#include <QTest>

using horlane::clock::DateTime;
using namespace std::chrono;

// Registers DateTime with the meta-type system, which addColumn and QFETCH need to hold it in a
// test table.
Q_DECLARE_METATYPE(horlane::clock::DateTime)

namespace QTest {
// Lets a failing QCOMPARE print a DateTime as a full readable date by formatting it and reusing Qt
// Test's QString overload.
template <> char *toString(const DateTime &t) {
    return toString(horlane::clock::formatDateTime(t, u"yyyy/mm/dd hh:nn:ss"));
}
} // namespace QTest

class TestDateTime : public QObject {
    Q_OBJECT

private slots:
    void seconds_data();
    void seconds();
    void saturates();
    void arithmetic_data();
    void arithmetic();
    void format_data();
    void format();
    void parse_data();
    void parse();
};

void TestDateTime::seconds_data() {
    QTest::addColumn<DateTime>("t");
    QTest::addColumn<qint64>("sinceEpoch");

    QTest::newRow("epoch") << DateTime{1970, 1, 1, 0, 0, 0} << qint64(0);
    // The default-constructed value sits at -2209161600 seconds, which is 25569 whole days of
    // 86400 seconds before the epoch.
    QTest::newRow("default is the zero date") << DateTime{} << qint64(-2209161600);
    // 951782400 is 11016 days: 10957 from 1970 to 2000 (30 years, 7 of them leap) plus 31 for
    // January and 28 for February.
    QTest::newRow("leap day") << DateTime{2000, 2, 29, 0, 0, 0} << qint64(951782400);
    QTest::newRow("last second of a day")
        << DateTime{2000, 2, 29, 23, 59, 59} << qint64(951782400 + 86399);
    QTest::newRow("first") << DateTime{1, 1, 1, 0, 0, 0} << qint64(-62135596800);
    QTest::newRow("last") << DateTime{9999, 12, 31, 23, 59, 59} << qint64(253402300799);
}

void TestDateTime::seconds() {
    QFETCH(DateTime, t);
    QFETCH(qint64, sinceEpoch);

    QCOMPARE(t.toSeconds().time_since_epoch().count(), sinceEpoch);
    // The local_seconds and the sys_seconds overload must give the same fields, so neither applies
    // a time zone.
    QCOMPARE(DateTime::fromSeconds(local_seconds{std::chrono::seconds{sinceEpoch}}), t);
    QCOMPARE(DateTime::fromSeconds(sys_seconds{std::chrono::seconds{sinceEpoch}}), t);
}

void TestDateTime::saturates() {
    const DateTime first{1, 1, 1, 0, 0, 0};
    const DateTime last{9999, 12, 31, 23, 59, 59};
    // One second past either end is clamped to that end rather than failing or wrapping.
    QCOMPARE(DateTime::fromSeconds(last.toSeconds() + 1s), last);
    QCOMPARE(DateTime::fromSeconds(first.toSeconds() - 1s), first);
    QCOMPARE(addMinutes(first, -1), first);
    QCOMPARE(addHours(DateTime{9999, 12, 31, 23, 0, 0}, 5), last);
    // 1e18 hours is 3.6e21 seconds, beyond the roughly 9.2e18 a signed 64-bit count holds, so
    // addHours must clamp without its multiplication overflowing.
    QCOMPARE(addHours(DateTime{2000, 1, 1, 0, 0, 0}, 1'000'000'000'000'000LL), last);
    QCOMPARE(addMinutes(DateTime{2000, 1, 1, 0, 0, 0}, -1'000'000'000'000'000LL), first);
}

void TestDateTime::arithmetic_data() {
    QTest::addColumn<DateTime>("start");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<DateTime>("expected");

    QTest::newRow("within a day") << DateTime{2000, 6, 1, 9, 5, 3} << 3 << 20
                                  << DateTime{2000, 6, 1, 12, 25, 3};
    QTest::newRow("month end") << DateTime{2000, 4, 30, 23, 30, 0} << 1 << 0
                               << DateTime{2000, 5, 1, 0, 30, 0};
    QTest::newRow("into a leap day")
        << DateTime{2000, 2, 28, 23, 0, 0} << 2 << 0 << DateTime{2000, 2, 29, 1, 0, 0};
    QTest::newRow("no leap day in 2001")
        << DateTime{2001, 2, 28, 23, 0, 0} << 2 << 0 << DateTime{2001, 3, 1, 1, 0, 0};
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000 is divisible
    // by 400 and has one.
    QTest::newRow("no leap day in 1900")
        << DateTime{1900, 2, 28, 23, 0, 0} << 1 << 0 << DateTime{1900, 3, 1, 0, 0, 0};
    QTest::newRow("year end") << DateTime{2000, 12, 31, 23, 59, 59} << 0 << 1
                              << DateTime{2001, 1, 1, 0, 0, 59};
    QTest::newRow("back over a year")
        << DateTime{2000, 1, 1, 2, 10, 0} << -3 << -30 << DateTime{1999, 12, 31, 22, 40, 0};
    QTest::newRow("back over a leap day")
        << DateTime{2004, 3, 1, 0, 0, 0} << 0 << -1 << DateTime{2004, 2, 29, 23, 59, 0};
    // 366 * 24 = 8784 hours is exactly the leap year 2000, landing on 1 January 2001.
    QTest::newRow("a leap year ahead")
        << DateTime{2000, 1, 1, 0, 0, 0} << 366 * 24 << 0 << DateTime{2001, 1, 1, 0, 0, 0};
}

void TestDateTime::arithmetic() {
    QFETCH(DateTime, start);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(DateTime, expected);

    QCOMPARE(addMinutes(addHours(start, hours), minutes), expected);
}

void TestDateTime::format_data() {
    QTest::addColumn<DateTime>("t");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const DateTime june{2000, 6, 1, 9, 5, 3};
    QTest::newRow("full") << june << "yyyy/mm/dd hh:nn:ss"
                          << "2000/06/01 09:05:03";
    QTest::newRow("no seconds") << june << "yyyy/mm/dd hh:nn"
                                << "2000/06/01 09:05";
    // An m right after an hour field, with only plain text between, is minutes; the first m here
    // follows the year and so is the month.
    QTest::newRow("short, m after h is minute") << june << "yyyy/m/d h:m"
                                                << "2000/6/1 9:5";
    QTest::newRow("yyyy") << june << "yyyy"
                          << "2000";
    QTest::newRow("m") << june << "m"
                       << "6";
    QTest::newRow("d") << june << "d"
                       << "1";
    QTest::newRow("h") << june << "h"
                       << "9";
    QTest::newRow("n") << june << "n"
                       << "5";
    QTest::newRow("m after hh") << june << "hh m"
                                << "09 5";
    QTest::newRow("m after h and other text") << june << "h時m分"
                                              << "9時5分";
    // A doubled mm stays the month even after an hour, and an m after a minute field or after nn
    // is the month too.
    QTest::newRow("mm after h is month") << june << "h:mm"
                                         << "9:06";
    QTest::newRow("m after a minute is month") << june << "h:m:m"
                                               << "9:5:6";
    QTest::newRow("m after h:nn is month") << june << "h:nn m"
                                           << "9:05 6";
    // Tokens match longest first: mmm splits into mm then m, both month since no hour comes
    // before, giving 06 and 6.
    QTest::newRow("mmm") << june << "mmm"
                         << "066";
    // Only a run of four lowercase y is a year token; shorter runs, a single s and capitals pass
    // through as text.
    QTest::newRow("not tokens") << june << "yyy y s Y M"
                                << "yyy y s Y M";
    // yyyyy takes yyyy and leaves one y as text; ddd, hhh and nnn become a two-digit then a
    // one-digit field.
    QTest::newRow("longest first") << june << "yyyyy ddd hhh nnn"
                                   << "2000y 011 099 055";
    QTest::newRow("empty") << june << ""
                           << "";
    QTest::newRow("two-digit fields") << DateTime{1999, 12, 31, 23, 59, 58} << "yyyy/m/d h:n:ss"
                                      << "1999/12/31 23:59:58";
    QTest::newRow("early year padded") << DateTime{99, 1, 2, 0, 0, 0} << "yyyy/mm/dd hh:nn:ss"
                                       << "0099/01/02 00:00:00";
}

void TestDateTime::format() {
    QFETCH(DateTime, t);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);

    QCOMPARE(horlane::clock::formatDateTime(t, pattern), expected);
}

void TestDateTime::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<DateTime>("expected");

    // Invalid rows pair with the default value, which parse() never compares because it reads *t
    // only for valid rows.
    const DateTime none{};
    QTest::newRow("short fields, year first")
        << "2000/6/1 3:4:5" << true << DateTime{2000, 6, 1, 3, 4, 5};
    QTest::newRow("leading zeros")
        << "2000/06/01 03:04:05" << true << DateTime{2000, 6, 1, 3, 4, 5};
    QTest::newRow("no seconds") << "2000/06/01 09:05" << true << DateTime{2000, 6, 1, 9, 5, 0};
    QTest::newRow("leap day") << "2000/2/29 0:0" << true << DateTime{2000, 2, 29, 0, 0, 0};
    QTest::newRow("last second") << "9999/12/31 23:59:59" << true
                                 << DateTime{9999, 12, 31, 23, 59, 59};
    QTest::newRow("no leap day in 2001") << "2001/2/29 0:0" << false << none;
    QTest::newRow("no leap day in 1900") << "1900/2/29 0:0" << false << none;
    QTest::newRow("April 31") << "2000/4/31 0:0" << false << none;
    QTest::newRow("month 13") << "2000/13/1 0:0" << false << none;
    QTest::newRow("month 0") << "2000/0/1 0:0" << false << none;
    // 257 would become 1 if the month were narrowed to 8 bits before its range check, so the row
    // demands rejection.
    QTest::newRow("month wraps a byte") << "2000/257/1 0:0" << false << none;
    QTest::newRow("day 0") << "2000/1/0 0:0" << false << none;
    QTest::newRow("year 0") << "0/1/1 0:0" << false << none;
    QTest::newRow("year 10000") << "10000/1/1 0:0" << false << none;
    QTest::newRow("hour 24") << "2000/6/1 24:0" << false << none;
    QTest::newRow("minute 60") << "2000/6/1 23:60" << false << none;
    QTest::newRow("second 60") << "2000/6/1 23:59:60" << false << none;
    // Twenty digits exceed a signed 64-bit integer, which has at most 19, so an overflowing field
    // must fail too.
    QTest::newRow("huge field") << "2000/6/1 99999999999999999999:0" << false << none;
    // The time is required; only the seconds may be left out.
    QTest::newRow("date only") << "2000/6/1" << false << none;
    QTest::newRow("dashes") << "2000-6-1 3:4" << false << none;
    QTest::newRow("trailing colon") << "2000/6/1 3:4:" << false << none;
    // Nothing may follow the last field, not even a blank, and no sign may come before the year.
    QTest::newRow("trailing blank") << "2000/6/1 3:4:5 " << false << none;
    QTest::newRow("sign") << "+2000/6/1 3:4" << false << none;
    QTest::newRow("empty") << "" << false << none;
}

void TestDateTime::parse() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(DateTime, expected);

    const auto t = horlane::clock::parseDateTime(text);
    QCOMPARE(t.has_value(), valid);
    if (valid)
        QCOMPARE(*t, expected);
}

// Runs the slots without a QApplication; the moc include supplies the Q_OBJECT code for the class
// declared in this .cpp.
QTEST_APPLESS_MAIN(TestDateTime)
#include "tst_datetime.moc"
