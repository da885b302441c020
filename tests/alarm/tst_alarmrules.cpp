/*
 * Tests the alarm rules as plain functions, with no widgets. The rules cover clamping field text,
 * the day limit of a month, the text an arrow key writes, the digits-only check, building and
 * parsing entry time texts, picking the due entry, and the alarm box text. Each slot pairs a _data
 * method with a body that calls one rule directly and compares the result. Expected minutes come
 * from at, which goes through the same minuteOf the rules use, so no raw minute counts are written
 * into the rows. QTEST_APPLESS_MAIN runs everything without an application object.
 */
#include "alarm/AlarmDue.h"
#include "alarm/AlarmRules.h"

#include <QTest>

using namespace horlane::alarm;
using horlane::clock::DateTime;

namespace {
// Seconds are fixed at 0, so every value is the start of its minute.
qint64 at(int y, int mo, int d, int h, int mi) {
    return minuteOf(DateTime{y, mo, d, h, mi, 0});
}
} // namespace

class TestAlarmRules : public QObject {
    Q_OBJECT
private slots:
    void textRule_data();
    void textRule();
    void dayLimit_data();
    void dayLimit();
    void arrowKeys_data();
    void arrowKeys();
    void digitsOnly_data();
    void digitsOnly();
    void timeText_data();
    void timeText();
    void entryMinute_data();
    void entryMinute();
    void dueEntry_data();
    void dueEntry();
    void boxText();
};

// A spinner of -1 means no spinnerValue, and a null QString means no replacement. An empty text
// reads as 0: that is in range for the hour, so it is kept with spinner 0, but below the month's
// lowest value, so it is replaced by "1". Out-of-range values are replaced by the nearer bound:
// "13" gives "12" and "5" for a year gives "2000".
void TestAlarmRules::textRule_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("spinner"); // -1: not set
    QTest::addColumn<QString>("replacement");

    const int year = int(Field::Year), month = int(Field::Month), hour = int(Field::Hour),
              minute = int(Field::Minute);
    QTest::newRow("month in range") << month << "7" << 7 << QString();
    QTest::newRow("month 0 becomes 1") << month << "0" << -1 << "1";
    QTest::newRow("month 13 becomes 12") << month << "13" << -1 << "12";
    QTest::newRow("month emptied becomes 1") << month << "" << -1 << "1";
    QTest::newRow("minute 05 kept, spinner 5") << minute << "05" << 5 << QString();
    QTest::newRow("minute 00 kept, spinner 0") << minute << "00" << 0 << QString();
    QTest::newRow("hour emptied reads 0") << hour << "" << 0 << QString();
    QTest::newRow("hour 24 becomes 23") << hour << "24" << -1 << "23";
    QTest::newRow("year one digit becomes 2000") << year << "5" << -1 << "2000";
    QTest::newRow("year 2101 becomes 2100") << year << "2101" << -1 << "2100";
    QTest::newRow("year 9999 becomes 2100") << year << "9999" << -1 << "2100";
    QTest::newRow("year 2050") << year << "2050" << 2050 << QString();
    QTest::newRow("minus one becomes 0") << minute << "-1" << -1 << "0";
}

void TestAlarmRules::textRule() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, spinner);
    QFETCH(QString, replacement);
    const TextRuleResult r = horlane::alarm::textRule(text, fieldBounds(Field(field)));
    QCOMPARE(r.spinnerValue.value_or(-1), spinner);
    QCOMPARE(r.replacement.value_or(QString()), replacement);
    // Exactly one of the two is set: text in range is kept as typed and feeds the spinner, as "05"
    // gives 5, and anything else is replaced without touching the spinner.
    QVERIFY(r.spinnerValue.has_value() != r.replacement.has_value());
}

void TestAlarmRules::dayLimit_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("limit");
    for (int year : {2000, 2004, 2096, 2100, 2001}) {
        const QByteArray y = QByteArray::number(year);
        QTest::newRow("1/" + y) << 1 << year << 31;
        // 28 only for 2100 and 2001; 2000, 2004 and 2096 are leap years.
        QTest::newRow("2/" + y) << 2 << year << (year == 2100 || year == 2001 ? 28 : 29);
        QTest::newRow("4/" + y) << 4 << year << 30;
    }
    QTest::newRow("6") << 6 << 2001 << 30;
    QTest::newRow("9") << 9 << 2001 << 30;
    QTest::newRow("11") << 11 << 2001 << 30;
    QTest::newRow("12") << 12 << 2001 << 31;
}

void TestAlarmRules::dayLimit() {
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, limit);
    QCOMPARE(horlane::alarm::dayLimit(month, year), limit);
}

// written is the raw text one step produces, which may lie outside the field's range; afterRule is
// what the field shows once textRule has run. An empty text steps from 0: "" with -1 writes "-1",
// and the minute rule turns that into "0".
void TestAlarmRules::arrowKeys_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("afterRule");

    QTest::newRow("up on year 2100 stays") << int(Field::Year) << "2100" << 1 << "2101"
                                           << "2100";
    QTest::newRow("down on year 2000 stays") << int(Field::Year) << "2000" << -1 << "1999"
                                             << "2000";
    QTest::newRow("down on minute 0 stays") << int(Field::Minute) << "0" << -1 << "-1"
                                            << "0";
    QTest::newRow("up on month 12 stays") << int(Field::Month) << "12" << 1 << "13"
                                          << "12";
    QTest::newRow("up on 05 drops the zero") << int(Field::Minute) << "05" << 1 << "6"
                                             << "6";
    QTest::newRow("up on empty hour counts 0") << int(Field::Hour) << "" << 1 << "1"
                                               << "1";
    QTest::newRow("down on empty minute counts 0") << int(Field::Minute) << "" << -1 << "-1"
                                                   << "0";
}

void TestAlarmRules::arrowKeys() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, step);
    QFETCH(QString, written);
    QFETCH(QString, afterRule);
    const QString w = arrowKeyText(text, step);
    QCOMPARE(w, written);
    // What the field finally shows: the rule replaces an out-of-range text once.
    const TextRuleResult r = horlane::alarm::textRule(w, fieldBounds(Field(field)));
    // Without a replacement the field keeps the written text, as "6" does.
    QCOMPARE(r.replacement.value_or(w), afterRule);
}

void TestAlarmRules::digitsOnly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digits") << "2024" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("letter") << "12a" << false;
    QTest::newRow("minus") << "-1" << false;
    QTest::newRow("blank") << "1 2" << false;
    // Full-width digits are refused, so only ASCII 0 to 9 pass; the empty text passes.
    QTest::newRow("full-width digit") << QString::fromUtf16(u"１２") << false;
    QTest::newRow("line break") << "1\n2" << false;
}

void TestAlarmRules::digitsOnly() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(isDigitText(text), accepted);
}

void TestAlarmRules::timeText_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("time");
    QTest::newRow("plain") << QStringList{"2000", "6", "1", "9", "5"} << "2000/6/1 9:5";
    // Each part loses its leading zeros ("07" gives "7", "00" gives "0"), and the day is not
    // checked against the month, so "4/31" is built as given.
    QTest::newRow("leading zeros dropped")
        << QStringList{"2000", "01", "01", "07", "05"} << "2000/1/1 7:5";
    QTest::newRow("double zero") << QStringList{"2000", "1", "1", "7", "00"} << "2000/1/1 7:0";
    QTest::newRow("day beyond the month kept")
        << QStringList{"2000", "4", "31", "0", "0"} << "2000/4/31 0:0";
    // An empty hour or minute gives a null QString instead of a time text.
    QTest::newRow("empty hour") << QStringList{"2000", "1", "1", "", "5"} << QString();
    QTest::newRow("empty minute") << QStringList{"2000", "1", "1", "7", ""} << QString();
}

void TestAlarmRules::timeText() {
    QFETCH(QStringList, fields);
    QFETCH(QString, time);
    QCOMPARE(alarmTimeText(fields[0], fields[1], fields[2], fields[3], fields[4]), time);
}

// Leading zeros are accepted when parsing. Days that do not exist, seconds, minute 60, other
// separators and the empty text give no value.
void TestAlarmRules::entryMinute_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("minute");
    QTest::newRow("editor form") << "2000/1/1 7:5" << true << at(2000, 1, 1, 7, 5);
    QTest::newRow("leading zeros from an older file")
        << "2000/01/01 07:05" << true << at(2000, 1, 1, 7, 5);
    QTest::newRow("day that does not exist") << "2000/4/31 0:0" << false << qint64(0);
    QTest::newRow("29 February 2100") << "2100/2/29 0:0" << false << qint64(0);
    QTest::newRow("with seconds") << "2000/1/1 7:5:00" << false << qint64(0);
    QTest::newRow("minute 60") << "2000/1/1 7:60" << false << qint64(0);
    QTest::newRow("other separators") << "2000-1-1 7:5" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

void TestAlarmRules::entryMinute() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, minute);
    const std::optional<Minute> m = horlane::alarm::entryMinute(text);
    QCOMPARE(m.has_value(), valid);
    if (valid)
        QCOMPARE(*m, minute);
}

// The rows pin down the window an entry must fall in: its minute must be later than lastLooked and
// no later than now. With the entry at 7:05, lastLooked at 7:04 and now at 7:05, index 0 is due.
// With lastLooked at 7:05, it is never due again. A clock set back, with now before lastLooked,
// finds nothing. Missed minutes are still caught, even a day later.
void TestAlarmRules::dueEntry_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<qint64>("lastLooked");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("due"); // -1: none

    const qint64 m705 = at(2000, 1, 1, 7, 5);
    const QStringList one{"2000/1/1 7:5"};
    QTest::newRow("its minute") << one << at(2000, 1, 1, 7, 4) << m705 << 0;
    QTest::newRow("its minute, switched on in it") << one << m705 - 1 << m705 << 0;
    QTest::newRow("a minute early") << one << at(2000, 1, 1, 7, 3) << at(2000, 1, 1, 7, 4) << -1;
    QTest::newRow("after its minute, looked at it") << one << m705 << at(2000, 1, 1, 7, 6) << -1;
    QTest::newRow("leading zero fires") << QStringList{"2000/1/1 7:05"} << m705 - 1 << m705 << 0;
    QTest::newRow("missed while asleep")
        << one << at(2000, 1, 1, 7, 4) << at(2000, 1, 1, 9, 30) << 0;
    QTest::newRow("missed by a day") << one << at(1999, 12, 31, 7, 4) << at(2000, 1, 2, 0, 0) << 0;
    QTest::newRow("past when switched on") << one << m705 << at(2000, 1, 1, 7, 6) << -1;
    QTest::newRow("clock set back") << one << at(2000, 1, 1, 8, 0) << at(2000, 1, 1, 6, 0) << -1;
    QTest::newRow("day that does not exist")
        << QStringList{"2000/4/31 0:0"} << at(2000, 4, 30, 23, 59) << at(2000, 5, 1, 0, 1) << -1;
    // With now at 7:07, both 7:6 and 7:5 are due, and the earlier index, 1, wins over the earlier
    // time; 8:0 is not yet due.
    QTest::newRow("first due in list order")
        << QStringList{"2000/1/1 8:0", "2000/1/1 7:6", "2000/1/1 7:5"} << at(2000, 1, 1, 7, 4)
        << at(2000, 1, 1, 7, 7) << 1;
    // An entry that cannot be parsed, like an impossible day, is skipped rather than ending the
    // search.
    QTest::newRow("unreadable entries are passed over")
        << QStringList{"later", "2000/1/1 7:5"} << m705 - 1 << m705 << 1;
    QTest::newRow("empty list") << QStringList{} << m705 - 1 << m705 << -1;
}

void TestAlarmRules::dueEntry() {
    QFETCH(QStringList, entries);
    QFETCH(qint64, lastLooked);
    QFETCH(qint64, now);
    QFETCH(int, due);
    const std::optional<qsizetype> got = horlane::alarm::dueEntry(entries, lastLooked, now);
    // A missing index is mapped to -1 to match the data column.
    QCOMPARE(got ? int(*got) : -1, due);
}

void TestAlarmRules::boxText() {
    // The time goes inside the brackets shown, followed by two CRLF line breaks and then the
    // message.
    QCOMPARE(alarmBoxText("2000/6/1 9:5", QString::fromUtf16(u"会議")),
             QString::fromUtf16(u"【2000/6/1 9:5】\r\n\r\n会議"));
}

QTEST_APPLESS_MAIN(TestAlarmRules)
#include "tst_alarmrules.moc"
