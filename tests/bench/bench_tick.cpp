/*
 * Times computeTick on one fixed input beside formatDateTime on a single date-time, each with
 * seconds shown and hidden, so QtTest's benchmark loop reports both costs side by side.
 */
#include "clock/ClockTick.h"

#include <QTest>

using namespace horlane::clock;

// One tick against formatting a single date-time, so the ratio survives a slower machine.
class BenchTick : public QObject {
    Q_OBJECT

private slots:
    void tick_data();
    void tick();
    void formatOnly_data();
    void formatOnly();
};

void BenchTick::tick_data() {
    QTest::addColumn<QString>("showSeconds");
    QTest::newRow("seconds shown") << QStringLiteral("1");
    QTest::newRow("seconds hidden") << QStringLiteral("0");
}

void BenchTick::tick() {
    QFETCH(QString, showSeconds);
    // The same input as the "worked, DLS on" tick test: 23:30:15 UTC plus the daylight-saving
    // hour, then -3 h and -30 min, gives 2000/12/31 21:00:15 across the year end.
    const TickInput in{DateTime{2000, 12, 31, 8, 30, 15},
                       DateTime{2000, 12, 31, 23, 30, 15},
                       showSeconds,
                       QStringLiteral("-3"),
                       QStringLiteral("-30"),
                       1,
                       true};
    TickTexts out;
    QBENCHMARK {
        out = computeTick(in);
    }
    // Using the result after the loop also checks that a world line was produced.
    QVERIFY(!out.world.isEmpty());
}

void BenchTick::formatOnly_data() {
    QTest::addColumn<QString>("pattern");
    QTest::newRow("seconds shown") << QStringLiteral("yyyy/mm/dd hh:nn:ss");
    QTest::newRow("seconds hidden") << QStringLiteral("yyyy/mm/dd hh:nn");
}

void BenchTick::formatOnly() {
    QFETCH(QString, pattern);
    const DateTime t{2000, 12, 31, 23, 30, 15};
    QString out;
    QBENCHMARK {
        out = formatDateTime(t, pattern);
    }
    QVERIFY(!out.isEmpty());
}

QTEST_APPLESS_MAIN(BenchTick)
#include "bench_tick.moc"
