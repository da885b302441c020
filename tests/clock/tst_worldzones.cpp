/*
 * Checks the fixed world-zone table from worldZones and the decision chooseZone makes from a combo
 * entry's text and the current height. The table test walks all 62 rows by index. Each row gives a
 * display entry, a shorter label, an hour and minute offset from GMT and whether summer time is
 * allowed. The choose test feeds entries and heights, then checks the kind found, the height to
 * switch to, the summer-time flag and the zone pointed to.
 */
#include "clock/WorldZones.h"

#include <QTest>

using horlane::clock::worldZones;
using horlane::clock::ZoneChoice;

// Registering the enum lets ZoneChoice::Kind be a column type and be read with QFETCH.
Q_DECLARE_METATYPE(horlane::clock::ZoneChoice::Kind)

class TestWorldZones : public QObject {
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void choose_data();
    void choose();
};

void TestWorldZones::table_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<bool>("allowed");

    // Each call adds one row named by its index and turns the char16_t literals into QStrings,
    // keeping each row to one line of data.
    const auto row = [](int index, const char16_t *entry, const char16_t *label, int hour,
                        int minute, bool allowed) {
        QTest::addRow("%d", index) << index << QString::fromUtf16(entry)
                                   << QString::fromUtf16(label) << hour << minute << allowed;
    };
    // Row 0 is the none choice: an empty label, zero offsets and no summer time.
    row(0, u"なし", u"", 0, 0, false);
    row(1, u"(GMT-12:00) エニウェトク、クエジェリン", u"エニウェトク、クエジェリン", -12, 0, false);
    row(2, u"(GMT-11:00) ミッドウェイ島、サモア", u"ミッドウェイ島、サモア", -11, 0, false);
    row(3, u"(GMT-10:00) ハワイ", u"ハワイ", -10, 0, false);
    row(4, u"(GMT-09:00) アラスカ", u"アラスカ", -9, 0, true);
    row(5, u"(GMT-08:00) 太平洋標準時（アメリカ西海岸）", u"太平洋標準時（アメリカ西海岸）", -8, 0,
        true);
    row(6, u"(GMT-07:00) アリゾナ", u"アリゾナ", -7, 0, false);
    // A label is not always the entry minus its GMT prefix: here the part in parentheses is
    // dropped as well.
    row(7, u"(GMT-07:00) 山地標準時（米国およびカナダ）", u"山地標準時", -7, 0, true);
    row(8, u"(GMT-06:00) サスカチェワン", u"サスカチェワン", -6, 0, false);
    row(9, u"(GMT-06:00) メキシコシティ、テグシガルパ", u"メキシコシティ", -6, 0, true);
    row(10, u"(GMT-06:00) 中部標準時（米国およびカナダ）", u"中部標準時", -6, 0, true);
    row(11, u"(GMT-05:00) インディアナ東部", u"インディアナ東部", -5, 0, false);
    row(12, u"(GMT-05:00) ボゴタ、リマ、キト", u"ボゴタ、リマ、キト", -5, 0, false);
    row(13, u"(GMT-05:00) 東部標準時（米国およびカナダ）", u"東部標準時", -5, 0, true);
    row(14, u"(GMT-04:00) カラカス、ラパス", u"カラカス、ラパス", -4, 0, false);
    row(15, u"(GMT-04:00) サンティアゴ", u"サンティアゴ", -4, 0, true);
    row(16, u"(GMT-04:00) 大西洋標準時（カナダ）", u"大西洋標準時", -4, 0, true);
    // West of GMT the sign is on both parts: -03:30 is hour -3 and minute -30, so hour * 60 +
    // minute gives -210.
    row(17, u"(GMT-03:30) ニューファンドランド", u"ニューファンドランド", -3, -30, true);
    row(18, u"(GMT-03:00) ブエノスアイレス、ジョージタウン", u"ブエノスアイレス", -3, 0, false);
    row(19, u"(GMT-03:00) ブラジリア", u"ブラジリア", -3, 0, true);
    row(20, u"(GMT-02:00) 中央大西洋", u"中央大西洋", -2, 0, true);
    row(21, u"(GMT-01:00) アゾレス諸島、カボベルデ", u"アゾレス諸島", -1, 0, true);
    row(22, u"(GMT) グリニッジ標準時; ダブリン、ロンドン", u"グリニッジ標準時; ロンドン", 0, 0,
        true);
    row(23, u"(GMT) モンロビア、カサブランカ", u"モンロビア、カサブランカ", 0, 0, false);
    row(24, u"(GMT+01:00) サラエボ、スコプリエ、ワルシャワ", u"サラエボ、ワルシャワ", 1, 0, true);
    row(25, u"(GMT+01:00) ブリュッセル、コペンハーゲン、パリ", u"ブリュッセル、コペンハーゲン", 1,
        0, true);
    row(26, u"(GMT+02:00) アテネ、イスタンブール、ミンスク", u"アテネ、イスタンブール", 2, 0, true);
    row(27, u"(GMT+02:00) エルサレム", u"エルサレム", 2, 0, false);
    row(28, u"(GMT+02:00) カイロ", u"カイロ", 2, 0, true);
    row(29, u"(GMT+02:00) ハラレ、プレトリア", u"ハラレ、プレトリア", 2, 0, false);
    row(30, u"(GMT+02:00) ブカレスト", u"ブカレスト", 2, 0, true);
    row(31, u"(GMT+02:00) ヘルシンキ、リガ、タリン", u"ヘルシンキ、リガ、タリン", 2, 0, true);
    row(32, u"(GMT+03:00) ナイロビ", u"ナイロビ", 3, 0, false);
    row(33, u"(GMT+03:00) バグダット、クウェート、リャド", u"バグダット、クウェート", 3, 0, false);
    row(34, u"(GMT+03:00) モスクワ、ボルゴグラード", u"モスクワ、ボルゴグラード", 3, 0, true);
    row(35, u"(GMT+03:00) テヘラン", u"テヘラン", 3, 0, true);
    row(36, u"(GMT+04:00) アブダビ、マスカット", u"アブダビ、マスカット", 4, 0, false);
    row(37, u"(GMT+04:00) バク、トビリシ", u"バク、トビリシ", 4, 0, false);
    // East of GMT both parts are positive: +04:30 is 4 and 30.
    row(38, u"(GMT+04:30) カブール", u"カブール", 4, 30, false);
    row(39, u"(GMT+05:00) イスラマバード、カラチ、タシケント", u"イスラマバード、カラチ", 5, 0,
        false);
    row(40, u"(GMT+05:00) エカテリンバーグ", u"エカテリンバーグ", 5, 0, true);
    row(41, u"(GMT+05:30) ボンベイ、カルカッタ、ニューデリー", u"ボンベイ、カルカッタ", 5, 30,
        false);
    row(42, u"(GMT+06:00) アスタナ、アルマトイ、ダーカ", u"アスタナ、アルマトイ", 6, 0, false);
    row(43, u"(GMT+06:00) コロンボ", u"コロンボ", 6, 0, false);
    row(44, u"(GMT+07:00) バンコク、ジャカルタ、ハノイ", u"バンコク、ジャカルタ、ハノイ", 7, 0,
        false);
    row(45, u"(GMT+08:00) シンガポール", u"シンガポール", 8, 0, false);
    row(46, u"(GMT+08:00) パース", u"パース", 8, 0, false);
    row(47, u"(GMT+08:00) 台北", u"台北", 8, 0, false);
    row(48, u"(GMT+08:00) 北京、重慶、ホンコン、ウルムチ", u"北京、重慶、ホンコン", 8, 0, false);
    row(49, u"(GMT+09:00) ソウル", u"ソウル", 9, 0, false);
    row(50, u"(GMT+09:00) ヤクーツク", u"ヤクーツク", 9, 0, true);
    row(51, u"(GMT+09:00) 東京、大阪、札幌", u"東京、大阪、札幌", 9, 0, false);
    row(52, u"(GMT+09:30) アデレード", u"アデレード", 9, 30, true);
    row(53, u"(GMT+09:30) ダーウィン", u"ダーウィン", 9, 30, false);
    row(54, u"(GMT+10:00) ウラジオストック", u"ウラジオストック", 10, 0, true);
    row(55, u"(GMT+10:00) キャンベラ、メルボルン、シドニー", u"キャンベラ、メルボルン、シドニー",
        10, 0, true);
    row(56, u"(GMT+10:00) グアム、ポートモレスビー", u"グアム、ポートモレスビー", 10, 0, false);
    row(57, u"(GMT+10:00) プリスベーン", u"プリスベーン", 10, 0, false);
    row(58, u"(GMT+10:00) ホバート", u"ホバート", 10, 0, true);
    row(59, u"(GMT+11:00) マガダン、ソロモン島、ニューカレドニア", u"ソロモン島、ニューカレドニア",
        11, 0, false);
    row(60, u"(GMT+12:00) ウェリントン、オークランド", u"ウェリントン、オークランド", 12, 0, true);
    row(61, u"(GMT+12:00) フィジー、カムチャッカ、マーシャル諸島", u"フィジー、カムチャッカ", 12, 0,
        false);
}

void TestWorldZones::table() {
    QFETCH(int, index);
    QFETCH(QString, entry);
    QFETCH(QString, label);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(bool, allowed);

    // worldZones is called afresh for each row and read by index.
    const auto zones = worldZones();
    // The size is checked on every row, so a table that gains or loses a row fails before the
    // index is used.
    QCOMPARE(zones.size(), std::size_t(62));
    const auto &zone = zones[std::size_t(index)];
    // Entry and label are compared as UTF-8 bytes, so a mismatch is reported byte by byte.
    QCOMPARE(zone.entry.toUtf8(), entry.toUtf8());
    QCOMPARE(zone.label.toUtf8(), label.toUtf8());
    QCOMPARE(zone.hourOffset, hour);
    QCOMPARE(zone.minuteOffset, minute);
    QCOMPARE(zone.dlsAllowed, allowed);
}

void TestWorldZones::choose_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("height");
    QTest::addColumn<ZoneChoice::Kind>("kind");
    QTest::addColumn<int>("newHeight"); // 0: left alone
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<bool>("allowed");

    using K = ZoneChoice::Kind;
    const QString tokyo = QStringLiteral(u"(GMT+09:00) 東京、大阪、札幌");
    const QString tokyoLabel = QStringLiteral(u"東京、大阪、札幌");
    // A zone chosen at height 630 asks for 1165; 900 still counts as short, and from 901 up
    // newHeight stays empty.
    QTest::newRow("Tokyo from short")
        << tokyo << 630 << K::Zone << 1165 << tokyoLabel << 9 << 0 << false;
    QTest::newRow("900 counts as short")
        << tokyo << 900 << K::Zone << 1165 << tokyoLabel << 9 << 0 << false;
    QTest::newRow("901 stays") << tokyo << 901 << K::Zone << 0 << tokyoLabel << 9 << 0 << false;
    QTest::newRow("1000 stays") << tokyo << 1000 << K::Zone << 0 << tokyoLabel << 9 << 0 << false;
    // Newfoundland keeps its negative minute offset and allows summer time, which chooseZone
    // passes on in dlsAllowed.
    QTest::newRow("Newfoundland") << QStringLiteral(u"(GMT-03:30) ニューファンドランド") << 1165
                                  << K::Zone << 0 << QStringLiteral(u"ニューファンドランド") << -3
                                  << -30 << true;
    QTest::newRow("Bombay") << QStringLiteral(u"(GMT+05:30) ボンベイ、カルカッタ、ニューデリー")
                            << 1165 << K::Zone << 0 << QStringLiteral(u"ボンベイ、カルカッタ") << 5
                            << 30 << false;
    QTest::newRow("Greenwich") << QStringLiteral(u"(GMT) グリニッジ標準時; ダブリン、ロンドン")
                               << 630 << K::Zone << 1165
                               << QStringLiteral(u"グリニッジ標準時; ロンドン") << 0 << 0 << true;
    // Both ends of the table are found, so the lookup covers the first and last zones while row 0
    // counts as none.
    QTest::newRow("first zone") << QStringLiteral(u"(GMT-12:00) エニウェトク、クエジェリン") << 630
                                << K::Zone << 1165 << QStringLiteral(u"エニウェトク、クエジェリン")
                                << -12 << 0 << false;
    QTest::newRow("last zone") << QStringLiteral(
                                      u"(GMT+12:00) フィジー、カムチャッカ、マーシャル諸島")
                               << 1165 << K::Zone << 0 << QStringLiteral(u"フィジー、カムチャッカ")
                               << 12 << 0 << false;
    // The none entry and an empty string both give Kind::None and ask for 630 whatever the current
    // height, even one already at 630, with no zone and summer time off.
    QTest::newRow("none from tall")
        << QStringLiteral(u"なし") << 1165 << K::None << 630 << QString() << 0 << 0 << false;
    QTest::newRow("none from short")
        << QStringLiteral(u"なし") << 630 << K::None << 630 << QString() << 0 << 0 << false;
    QTest::newRow("empty") << QString() << 630 << K::None << 630 << QString() << 0 << 0 << false;
    // Text that matches no entry gives Kind::Unknown and no zone, yet still grows a short window
    // as a found zone does.
    QTest::newRow("unknown from short grows first")
        << QStringLiteral("Atlantis") << 630 << K::Unknown << 1165 << QString() << 0 << 0 << false;
    QTest::newRow("unknown from tall")
        << QStringLiteral("Atlantis") << 1165 << K::Unknown << 0 << QString() << 0 << 0 << false;
    // Only the full entry text matches: a bare label is unknown, and a trailing blank is not
    // trimmed away.
    QTest::newRow("label is no entry")
        << tokyoLabel << 1165 << K::Unknown << 0 << QString() << 0 << 0 << false;
    QTest::newRow("trailing blank")
        << tokyo + u' ' << 1165 << K::Unknown << 0 << QString() << 0 << 0 << false;
}

void TestWorldZones::choose() {
    QFETCH(QString, entry);
    QFETCH(int, height);
    QFETCH(ZoneChoice::Kind, kind);
    QFETCH(int, newHeight);
    QFETCH(QString, label);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(bool, allowed);

    const ZoneChoice c = horlane::clock::chooseZone(entry, height);
    QCOMPARE(c.kind, kind);
    // An absent newHeight reads as 0 here, matching the column's 0 for a height left alone.
    QCOMPARE(c.newHeight.value_or(0), newHeight);
    QCOMPARE(c.dlsAllowed, allowed);
    // A zone pointer comes back exactly when the kind is Zone, and only then are its fields
    // compared.
    QCOMPARE(c.zone != nullptr, kind == ZoneChoice::Kind::Zone);
    if (c.zone) {
        // The zone found must carry the very entry text that was looked up.
        QCOMPARE(c.zone->entry, entry);
        QCOMPARE(c.zone->label, label);
        QCOMPARE(c.zone->hourOffset, hour);
        QCOMPARE(c.zone->minuteOffset, minute);
    }
}

// Runs without a QApplication; the moc include builds the Q_OBJECT code of this file's class.
QTEST_APPLESS_MAIN(TestWorldZones)
#include "tst_worldzones.moc"
