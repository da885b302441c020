/*
 * Checks the skin table functions through Qt's data-driven tests. Each _data slot builds rows, and
 * QTest feeds them one at a time to the slot of the same name, which reads them with QFETCH.
 * fillFromSettings, pathForEntry and addSkin are checked against fixed tables built with tableOf
 * from the fixtures A, B and C. rebuildAfterDelete is checked on fixed rows, then on seeded random
 * tables against byName, a copy of an older rule that finds survivors by name. Tables are compared
 * through describe, so a failure prints every slot, free ones included.
 */
#include "skin/SkinTable.h"

#include "SeededRuns.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <climits>

using namespace horlane::skin;

// Both types are used as QTest data columns, which needs them registered with the meta-type
// system.
Q_DECLARE_METATYPE(horlane::skin::SkinTable)
Q_DECLARE_METATYPE(horlane::skin::AddOutcome)

namespace {

// A table from its first slots; the rest are free and empty.
SkinTable tableOf(std::initializer_list<SkinSlot> first) {
    // Slots are filled from 0 in the order given, and every caller here passes fewer entries than
    // the table has slots.
    SkinTable t;
    int i = 0;
    for (const SkinSlot &s : first)
        t[i++] = s;
    return t;
}

const SkinSlot A{"A", "/p/a.jpg"};
const SkinSlot B{"B", "/p/b.jpg"};
const SkinSlot C{"C", "/p/c.jpg"};

// The delete rule as first written, copied literally: each kept name is looked up in the table,
// and the survivor keeps the path of the slot that already stood at its new position.
SkinTable byName(const SkinTable &table, const QStringList &kept) {
    SkinTable t = table;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        // With repeated names this skip decides the survivor. For table {A, a2, B} with kept names
        // {"A", "B"} after deleting A, slot 0 already holds the name A and keeps /p/a.jpg instead
        // of a2's path.
        if (t[i].name == kept[i])
            continue;
        // Every slot holding the name is copied in turn, so the last one in table order wins.
        for (int j = 0; j < kSkinSlots; ++j) {
            if (t[j].name == kept[i])
                t[i] = t[j];
        }
    }
    // Slots from the kept count up are emptied, leftover paths included.
    for (auto i = kept.size(); i < kSkinSlots; ++i)
        t[i] = {};
    return t;
}

// Each slot becomes [name|path], joined by spaces. A failed QCOMPARE then shows the whole table,
// and a leftover path in a free slot counts as a difference.
QString describe(const SkinTable &t) {
    QStringList out;
    for (const SkinSlot &s : t)
        out << QStringLiteral("[%1|%2]").arg(s.name, s.path);
    return out.join(QLatin1Char(' '));
}

} // namespace

// Each private slot is a test function, and QTest runs X_data before calling X once per row.
class TestSkinTable : public QObject {
    Q_OBJECT
private slots:
    void fillFromSettings_data();
    void fillFromSettings();
    void pathForEntry_data();
    void pathForEntry();
    void addSkin_data();
    void addSkin();
    void rebuildAfterDelete_data();
    void rebuildAfterDelete();
    void rebuildAfterDelete_distinctNamesMatchByNameRule();
    void rebuildAfterDelete_anyTableAgainstNameRule();
};

void TestSkinTable::fillFromSettings_data() {
    QTest::addColumn<SkinTable>("stored");
    QTest::addColumn<SkinTable>("table");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("nothing stored") << SkinTable{} << SkinTable{} << QStringList{};
    QTest::newRow("names in slots 0 to 2")
        << tableOf({A, B, C}) << tableOf({A, B, C}) << QStringList{"A", "B", "C"};
    // A name made only of blanks is kept and listed as it stands.
    QTest::newRow("a name of blanks is listed")
        << tableOf({A, {"  ", "/p/blank.jpg"}}) << tableOf({A, {"  ", "/p/blank.jpg"}})
        << QStringList{"A", "  "};
    QTest::newRow("a name with an empty path is listed")
        << tableOf({{"Plain", ""}}) << tableOf({{"Plain", ""}}) << QStringList{"Plain"};
    // Here a free slot keeps its leftover path, whereas rebuildAfterDelete empties such slots.
    QTest::newRow("a free slot after the last keeps its path")
        << tableOf({A, B, C, {"", "/p/left.jpg"}}) << tableOf({A, B, C, {"", "/p/left.jpg"}})
        << QStringList{"A", "B", "C"};
    // Named slots close up in order to 0, 1 and 2, and the free slot's leftover path moves after
    // them to slot 3. Slots with neither name nor path leave nothing behind.
    QTest::newRow("a gap is closed")
        << tableOf({A, {"", "/p/left.jpg"}, B, {}, {}, C})
        << tableOf({A, B, C, {"", "/p/left.jpg"}}) << QStringList{"A", "B", "C"};
    // A lone skin in the last slot moves down to slot 0.
    SkinTable onlyLast;
    onlyLast[9] = C;
    QTest::newRow("only slot 9 used") << onlyLast << tableOf({C}) << QStringList{"C"};
    SkinTable ten;
    QStringList tenNames;
    for (int i = 0; i < kSkinSlots; ++i) {
        ten[i] = {QString::number(i), QStringLiteral("/p/%1.jpg").arg(i)};
        tenNames << QString::number(i);
    }
    QTest::newRow("all ten") << ten << ten << tenNames;
}

void TestSkinTable::fillFromSettings() {
    QFETCH(SkinTable, stored);
    QFETCH(SkinTable, table);
    QFETCH(QStringList, names);
    const SkinList got = horlane::skin::fillFromSettings(stored);
    QCOMPARE(describe(got.table), describe(table));
    QCOMPARE(got.names, names);
    // List entry i stands for slot i.
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(got.table[i].name, names[i]);
}

void TestSkinTable::pathForEntry_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("path");

    // The index is a list entry, and -1 means nothing is selected.
    QTest::newRow("no selection") << -1 << false << QString();
    QTest::newRow("first") << 0 << true << A.path;
    QTest::newRow("third") << 2 << true << C.path;
    // Entry 3 repeats the name A, but the lookup goes by position, so it yields that slot's own
    // path.
    QTest::newRow("the second of two equal names") << 3 << true << QStringLiteral("/p/a2.jpg");
    QTest::newRow("an empty path") << 4 << true << QString();
    // A free slot inside the table is still found, with an empty path, while -1 and 10 give no
    // value.
    QTest::newRow("a free slot") << 5 << true << QString();
    QTest::newRow("the last slot") << 9 << true << QStringLiteral("/p/nine.jpg");
    QTest::newRow("past the table") << 10 << false << QString();
}

void TestSkinTable::pathForEntry() {
    QFETCH(int, index);
    QFETCH(bool, found);
    QFETCH(QString, path);
    // One table serves every row: slot 3 repeats A with another path, slot 4 has an empty path,
    // slots 5 to 8 are free and slot 9 is named.
    SkinTable t = tableOf({A, B, C, {"A", "/p/a2.jpg"}, {"Plain", ""}});
    t[9] = {"Nine", "/p/nine.jpg"};
    const std::optional<QString> got = horlane::skin::pathForEntry(t, index);
    QCOMPARE(got.has_value(), found);
    if (found)
        QCOMPARE(*got, path);
}

void TestSkinTable::addSkin_data() {
    // registered is how many slots are filled before the add, so it is also the slot the new skin
    // should take.
    QTest::addColumn<int>("registered");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<AddOutcome>("outcome");

    QTest::newRow("first skin") << 0 << "Sky"
                                << "/p/sky.jpg" << AddOutcome::Added;
    QTest::newRow("third skin") << 2 << "Sky"
                                << "/p/sky.jpg" << AddOutcome::Added;
    QTest::newRow("tenth skin") << 9 << "Sky"
                                << "/p/sky.jpg" << AddOutcome::Added;
    QTest::newRow("eleventh skin") << 10 << "Sky"
                                   << "/p/sky.jpg" << AddOutcome::TableFull;
    QTest::newRow("empty name") << 2 << ""
                                << "/p/sky.jpg" << AddOutcome::NameEmpty;
    // An empty name is reported ahead of a full table.
    QTest::newRow("empty name, table full") << 10 << ""
                                            << "/p/sky.jpg" << AddOutcome::NameEmpty;
    // A blank name, a repeated name and an empty path are all accepted.
    QTest::newRow("blank name") << 2 << " "
                                << "/p/sky.jpg" << AddOutcome::Added;
    QTest::newRow("empty path") << 2 << "Sky"
                                << "" << AddOutcome::Added;
    QTest::newRow("a name already registered") << 2 << "S1"
                                               << "/p/other.jpg" << AddOutcome::Added;
    // The path is stored exactly as typed, blanks and letter case kept, and the describe
    // comparison checks this.
    QTest::newRow("path taken as typed") << 1 << "Sky"
                                         << " rel/sky.JPG " << AddOutcome::Added;
}

void TestSkinTable::addSkin() {
    QFETCH(int, registered);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(AddOutcome, outcome);
    SkinList list;
    // Slots 0 up to registered hold S0, S1 and so on, and names lists them in the same order.
    for (int i = 0; i < registered; ++i) {
        list.table[i] = {QStringLiteral("S%1").arg(i), QStringLiteral("/p/%1.jpg").arg(i)};
        list.names << list.table[i].name;
    }
    // The copy lets a refused add be shown to change nothing.
    const SkinList before = list;

    QCOMPARE(horlane::skin::addSkin(list, name, path), outcome);
    if (outcome != AddOutcome::Added) {
        QCOMPARE(describe(list.table), describe(before.table));
        QCOMPARE(list.names, before.names);
        return;
    }
    // On success the name is appended, and only the slot at index registered changes.
    QCOMPARE(list.names, before.names + QStringList{name});
    SkinTable expected = before.table;
    expected[registered] = {name, path};
    QCOMPARE(describe(list.table), describe(expected));
}

void TestSkinTable::rebuildAfterDelete_data() {
    QTest::addColumn<SkinTable>("table");
    QTest::addColumn<QList<int>>("keptSlots"); // the delete list's entries left, by old slot
    QTest::addColumn<SkinTable>("expected");

    // Survivors move down in their old order, and the slots after them end empty.
    QTest::newRow("delete B of A, B, C")
        << tableOf({A, B, C}) << QList<int>{0, 2} << tableOf({A, C});
    QTest::newRow("delete C") << tableOf({A, B, C}) << QList<int>{0, 1} << tableOf({A, B});
    QTest::newRow("delete A: every skin moves down")
        << tableOf({A, B, C}) << QList<int>{1, 2} << tableOf({B, C});
    QTest::newRow("delete all") << tableOf({A, B, C}) << QList<int>{} << SkinTable{};
    QTest::newRow("finish without deleting")
        << tableOf({A, B, C}) << QList<int>{0, 1, 2} << tableOf({A, B, C});
    // Free slots carrying a leftover path come back with neither name nor path.
    QTest::newRow("stale paths in free slots are emptied")
        << tableOf({A, B, {"", "/p/left.jpg"}}) << QList<int>{0, 1} << tableOf({A, B});
    // Two skins of one name: the entry deleted is the one that goes.
    const SkinSlot a2{"A", "/p/a2.jpg"};
    QTest::newRow("equal names, second deleted")
        << tableOf({A, a2, B}) << QList<int>{0, 2} << tableOf({A, B});
    // Keeping slots 1 and 2 keeps a2 with its own path, even though slot 0 holds the same name.
    QTest::newRow("equal names, first deleted")
        << tableOf({A, a2, B}) << QList<int>{1, 2} << tableOf({a2, B});
    QTest::newRow("equal names apart, first deleted")
        << tableOf({A, B, a2}) << QList<int>{1, 2} << tableOf({B, a2});
    QTest::newRow("equal names apart, second deleted")
        << tableOf({A, B, a2}) << QList<int>{0, 1} << tableOf({A, B});
    QTest::newRow("equal names, other skin deleted")
        << tableOf({B, A, a2}) << QList<int>{1, 2} << tableOf({A, a2});
    // -1 and 10 are not slots and are ignored, so only slot 0 survives.
    QTest::newRow("slots outside the table are skipped")
        << tableOf({A, B}) << QList<int>{-1, 0, 10} << tableOf({A});
}

void TestSkinTable::rebuildAfterDelete() {
    QFETCH(SkinTable, table);
    QFETCH(QList<int>, keptSlots);
    QFETCH(SkinTable, expected);
    const SkinList got = horlane::skin::rebuildAfterDelete(table, keptSlots);
    QStringList names;
    // The expected list is the names of expected's named slots, in slot order.
    for (const SkinSlot &s : expected) {
        if (!s.name.isEmpty())
            names << s.name;
    }
    QCOMPARE(got.names, names);
    QCOMPARE(describe(got.table), describe(expected));
}

// With distinct names, keeping each entry's own slot is the same as finding the slot by name:
// the rule as first written, copied here literally, against the real one on random tables.
void TestSkinTable::rebuildAfterDelete_distinctNamesMatchByNameRule() {
    // The round count and the generator come from seededRuns, and every random choice below is
    // drawn from that generator.
    const SeededRuns run = seededRuns(5000);
    QRandomGenerator rng = run.generator();
    for (int round = 0; round < run.runs; ++round) {
        SkinTable table;
        // used ranges over 0 to kSkinSlots inclusive. Slots below it get distinct names n0, n1 and
        // so on; the rest stay unnamed.
        const int used = rng.bounded(kSkinSlots + 1);
        for (int i = 0; i < kSkinSlots; ++i) {
            // Free slots may still carry a path from a hand-edited file.
            const QString path = rng.bounded(2) ? QStringLiteral("/p/%1.jpg").arg(i) : QString();
            table[i] = {i < used ? QStringLiteral("n%1").arg(i) : QString(), path};
        }
        QList<int> keep;
        QStringList names;
        for (int i = 0; i < used; ++i) {
            // Each named slot survives with a chance of two in three, in slot order.
            if (rng.bounded(3) != 0) {
                keep << i;
                names << table[i].name;
            }
        }
        const SkinList got = horlane::skin::rebuildAfterDelete(table, keep);
        QCOMPARE(got.names, names);
        // With distinct names, each kept name sits in one slot at or after its new position, so
        // byName finds the same skin.
        QCOMPARE(describe(got.table), describe(byName(table, names)));
    }
}

// Any table the delete page can meet: names repeated, free slots between used ones, and slot
// numbers outside the table among the kept ones. Each entry keeps its own slot. The rule as
// first written differs exactly where a name is held twice: it may give the survivor the other
// slot of that name; everywhere else the two agree.
void TestSkinTable::rebuildAfterDelete_anyTableAgainstNameRule() {
    const SeededRuns run = seededRuns(5000);
    QRandomGenerator rng = run.generator(1);
    // These are slot numbers rebuildAfterDelete must skip: one just below the table, two at and
    // above its end, and both int extremes.
    static const int kOutside[] = {-1, kSkinSlots, kSkinSlots + 1, INT_MIN, INT_MAX};
    int differed = 0;
    for (int round = 0; round < run.runs; ++round) {
        // Each round chooses independently whether names repeat, whether named slots may sit
        // anywhere and whether outside numbers are mixed into the kept list.
        const bool repeats = rng.bounded(2);
        const bool gaps = rng.bounded(2);
        const bool outside = rng.bounded(2);
        SkinTable table;
        const int used = rng.bounded(kSkinSlots + 1);
        for (int i = 0; i < kSkinSlots; ++i) {
            // With gaps, each slot is named with a chance of two in three; otherwise the first
            // used slots are named.
            const bool named = gaps ? rng.bounded(3) != 0 : i < used;
            // Repeated names come only from A, B and C, so any four named slots hold some name
            // twice.
            const QString name = !named    ? QString()
                                 : repeats ? QString(QChar(u'A' + rng.bounded(3)))
                                           : QStringLiteral("n%1").arg(i);
            // Two slots of one name may even share the path.
            const int pathOf = rng.bounded(4) ? i : rng.bounded(kSkinSlots);
            // One path in four is empty.
            table[i] = {name, rng.bounded(4) ? QStringLiteral("/p/%1.jpg").arg(pathOf) : QString()};
        }
        // The delete list's entries left, in the table's order, by old slot.
        QList<int> keep;
        QList<int> own;
        for (int i = 0; i < kSkinSlots; ++i) {
            // An outside number may come before any slot, so it can sit ahead of or between real
            // ones.
            if (outside && rng.bounded(4) == 0)
                keep << kOutside[rng.bounded(int(std::size(kOutside)))];
            // Only named slots are kept, and own records them without the outside numbers.
            if (!table[i].name.isEmpty() && rng.bounded(3) != 0) {
                keep << i;
                own << i;
            }
        }
        QStringList names;
        SkinTable expected;
        // The i-th real survivor moves whole to slot i. Later slots stay default, so leftover
        // paths are dropped.
        for (qsizetype i = 0; i < own.size(); ++i) {
            names << table[own[i]].name;
            expected[i] = table[own[i]];
        }
        QStringList kept;
        for (int k : keep)
            kept << QString::number(k);
        // The message carries the round, the full table and the kept list, so a failed round can
        // be rebuilt by hand.
        const QString where = QStringLiteral("round %1: %2, kept %3")
                                  .arg(round)
                                  .arg(describe(table), kept.join(u','));
        const SkinList got = horlane::skin::rebuildAfterDelete(table, keep);
        QVERIFY2(got.names == names, qPrintable(where));
        QVERIFY2(describe(got.table) == describe(expected), qPrintable(where));

        const SkinTable old = byName(table, names);
        for (int i = 0; i < kSkinSlots; ++i) {
            // Where the rules disagree, the slot must belong to a survivor, hold the same name in
            // both, and that name must stand in at least two slots of the old table. For {A, a2,
            // B} keeping slots 1 and 2, byName gives A at slot 0 while the real rule gives a2,
            // which is allowed.
            if (old[i] == got.table[i])
                continue;
            ++differed;
            const auto holders = std::count_if(table.begin(), table.end(), [&](const SkinSlot &s) {
                return s.name == got.table[i].name;
            });
            QVERIFY2(i < own.size() && old[i].name == got.table[i].name && holders >= 2,
                     qPrintable(QStringLiteral("entry %1 differs from the name rule's: %2 against "
                                               "%3; %4")
                                    .arg(i)
                                    .arg(got.table[i].name + u'|' + got.table[i].path,
                                         old[i].name + u'|' + old[i].path, where)));
        }
    }
    // The runs do meet the tables where the rules part.
    if (run.runs >= 500)
        QVERIFY(differed > 0);
}

// The slots run without a QApplication, and the moc include is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_APPLESS_MAIN(TestSkinTable)
#include "tst_skintable.moc"
