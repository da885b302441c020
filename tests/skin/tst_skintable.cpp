#include "skin/SkinTable.h"

#include <QRandomGenerator>
#include <QTest>

using namespace horlane::skin;

Q_DECLARE_METATYPE(horlane::skin::SkinTable)
Q_DECLARE_METATYPE(horlane::skin::AddOutcome)

namespace {

// A table from its first slots; the rest are free and empty.
SkinTable tableOf(std::initializer_list<SkinSlot> first) {
    SkinTable t;
    int i = 0;
    for (const SkinSlot &s : first)
        t[i++] = s;
    return t;
}

const SkinSlot A{"A", "/p/a.jpg"};
const SkinSlot B{"B", "/p/b.jpg"};
const SkinSlot C{"C", "/p/c.jpg"};

QString describe(const SkinTable &t) {
    QStringList out;
    for (const SkinSlot &s : t)
        out << QStringLiteral("[%1|%2]").arg(s.name, s.path);
    return out.join(QLatin1Char(' '));
}

} // namespace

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
};

void TestSkinTable::fillFromSettings_data() {
    QTest::addColumn<SkinTable>("stored");
    QTest::addColumn<SkinTable>("table");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("nothing stored") << SkinTable{} << SkinTable{} << QStringList{};
    QTest::newRow("names in slots 0 to 2")
        << tableOf({A, B, C}) << tableOf({A, B, C}) << QStringList{"A", "B", "C"};
    QTest::newRow("a name of blanks is listed")
        << tableOf({A, {"  ", "/p/blank.jpg"}}) << tableOf({A, {"  ", "/p/blank.jpg"}})
        << QStringList{"A", "  "};
    QTest::newRow("a name with an empty path is listed")
        << tableOf({{"Plain", ""}}) << tableOf({{"Plain", ""}}) << QStringList{"Plain"};
    QTest::newRow("a free slot after the last keeps its path")
        << tableOf({A, B, C, {"", "/p/left.jpg"}}) << tableOf({A, B, C, {"", "/p/left.jpg"}})
        << QStringList{"A", "B", "C"};
    QTest::newRow("a gap is closed")
        << tableOf({A, {"", "/p/left.jpg"}, B, {}, {}, C})
        << tableOf({A, B, C, {"", "/p/left.jpg"}}) << QStringList{"A", "B", "C"};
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

    QTest::newRow("no selection") << -1 << false << QString();
    QTest::newRow("first") << 0 << true << A.path;
    QTest::newRow("third") << 2 << true << C.path;
    QTest::newRow("the second of two equal names") << 3 << true << QStringLiteral("/p/a2.jpg");
    QTest::newRow("an empty path") << 4 << true << QString();
    QTest::newRow("a free slot") << 5 << true << QString();
    QTest::newRow("the last slot") << 9 << true << QStringLiteral("/p/nine.jpg");
    QTest::newRow("past the table") << 10 << false << QString();
}

void TestSkinTable::pathForEntry() {
    QFETCH(int, index);
    QFETCH(bool, found);
    QFETCH(QString, path);
    SkinTable t = tableOf({A, B, C, {"A", "/p/a2.jpg"}, {"Plain", ""}});
    t[9] = {"Nine", "/p/nine.jpg"};
    const std::optional<QString> got = horlane::skin::pathForEntry(t, index);
    QCOMPARE(got.has_value(), found);
    if (found)
        QCOMPARE(*got, path);
}

void TestSkinTable::addSkin_data() {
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
    QTest::newRow("empty name, table full") << 10 << ""
                                            << "/p/sky.jpg" << AddOutcome::NameEmpty;
    QTest::newRow("blank name") << 2 << " "
                                << "/p/sky.jpg" << AddOutcome::Added;
    QTest::newRow("empty path") << 2 << "Sky"
                                << "" << AddOutcome::Added;
    QTest::newRow("a name already registered") << 2 << "S1"
                                               << "/p/other.jpg" << AddOutcome::Added;
    QTest::newRow("path taken as typed") << 1 << "Sky"
                                         << " rel/sky.JPG " << AddOutcome::Added;
}

void TestSkinTable::addSkin() {
    QFETCH(int, registered);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(AddOutcome, outcome);
    SkinList list;
    for (int i = 0; i < registered; ++i) {
        list.table[i] = {QStringLiteral("S%1").arg(i), QStringLiteral("/p/%1.jpg").arg(i)};
        list.names << list.table[i].name;
    }
    const SkinList before = list;

    QCOMPARE(horlane::skin::addSkin(list, name, path), outcome);
    if (outcome != AddOutcome::Added) {
        QCOMPARE(describe(list.table), describe(before.table));
        QCOMPARE(list.names, before.names);
        return;
    }
    QCOMPARE(list.names, before.names + QStringList{name});
    SkinTable expected = before.table;
    expected[registered] = {name, path};
    QCOMPARE(describe(list.table), describe(expected));
}

void TestSkinTable::rebuildAfterDelete_data() {
    QTest::addColumn<SkinTable>("table");
    QTest::addColumn<QList<int>>("keptSlots"); // the delete list's entries left, by old slot
    QTest::addColumn<SkinTable>("expected");

    QTest::newRow("delete B of A, B, C")
        << tableOf({A, B, C}) << QList<int>{0, 2} << tableOf({A, C});
    QTest::newRow("delete C") << tableOf({A, B, C}) << QList<int>{0, 1} << tableOf({A, B});
    QTest::newRow("delete A: every skin moves down")
        << tableOf({A, B, C}) << QList<int>{1, 2} << tableOf({B, C});
    QTest::newRow("delete all") << tableOf({A, B, C}) << QList<int>{} << SkinTable{};
    QTest::newRow("finish without deleting")
        << tableOf({A, B, C}) << QList<int>{0, 1, 2} << tableOf({A, B, C});
    QTest::newRow("stale paths in free slots are emptied")
        << tableOf({A, B, {"", "/p/left.jpg"}}) << QList<int>{0, 1} << tableOf({A, B});
    // Two skins of one name: the entry deleted is the one that goes.
    const SkinSlot a2{"A", "/p/a2.jpg"};
    QTest::newRow("equal names, second deleted")
        << tableOf({A, a2, B}) << QList<int>{0, 2} << tableOf({A, B});
    QTest::newRow("equal names, first deleted")
        << tableOf({A, a2, B}) << QList<int>{1, 2} << tableOf({a2, B});
    QTest::newRow("equal names apart, first deleted")
        << tableOf({A, B, a2}) << QList<int>{1, 2} << tableOf({B, a2});
    QTest::newRow("equal names apart, second deleted")
        << tableOf({A, B, a2}) << QList<int>{0, 1} << tableOf({A, B});
    QTest::newRow("equal names, other skin deleted")
        << tableOf({B, A, a2}) << QList<int>{1, 2} << tableOf({A, a2});
    QTest::newRow("slots outside the table are skipped")
        << tableOf({A, B}) << QList<int>{-1, 0, 10} << tableOf({A});
}

void TestSkinTable::rebuildAfterDelete() {
    QFETCH(SkinTable, table);
    QFETCH(QList<int>, keptSlots);
    QFETCH(SkinTable, expected);
    const SkinList got = horlane::skin::rebuildAfterDelete(table, keptSlots);
    QStringList names;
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
    const auto byName = [](const SkinTable &table, const QStringList &kept) {
        SkinTable t = table;
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (t[i].name == kept[i])
                continue;
            for (int j = 0; j < kSkinSlots; ++j) {
                if (t[j].name == kept[i])
                    t[i] = t[j];
            }
        }
        for (auto i = kept.size(); i < kSkinSlots; ++i)
            t[i] = {};
        return t;
    };
    const quint32 seed = qEnvironmentVariableIsSet("HORLANE_TEST_SEED")
                             ? quint32(qEnvironmentVariableIntValue("HORLANE_TEST_SEED"))
                             : QRandomGenerator::system()->generate();
    qInfo("seed %u (set HORLANE_TEST_SEED to replay)", seed);
    QRandomGenerator rng(seed);
    for (int round = 0; round < 5000; ++round) {
        SkinTable table;
        const int used = rng.bounded(kSkinSlots + 1);
        for (int i = 0; i < kSkinSlots; ++i) {
            // Free slots may still carry a path from a hand-edited file.
            const QString path = rng.bounded(2) ? QStringLiteral("/p/%1.jpg").arg(i) : QString();
            table[i] = {i < used ? QStringLiteral("n%1").arg(i) : QString(), path};
        }
        QList<int> keep;
        QStringList names;
        for (int i = 0; i < used; ++i) {
            if (rng.bounded(3) != 0) {
                keep << i;
                names << table[i].name;
            }
        }
        const SkinList got = horlane::skin::rebuildAfterDelete(table, keep);
        QCOMPARE(got.names, names);
        QCOMPARE(describe(got.table), describe(byName(table, names)));
    }
}

QTEST_APPLESS_MAIN(TestSkinTable)
#include "tst_skintable.moc"
