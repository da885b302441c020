/*
 * Holds a fixed table of world zones and turns the text picked in the zone list into a ZoneChoice.
 * The table is a function-local static array, so each WorldZone lives for the whole program, and
 * ZoneChoice can point straight into it. chooseZone compares the entry text with row 0, the
 * no-zone row, and then searches the remaining rows. The outcome is one of three kinds: a known
 * zone with its daylight-saving permission, no zone with the short window height, or an unknown
 * entry. It may also carry a new window height. The caller applies the choice; nothing here
 * changes a window.
 */
#include "WorldZones.h"

#include <algorithm>
#include <array>

namespace horlane::clock {

namespace {

// List order is what the user sees; row 0 changes nothing, so it has no label or offsets.
const std::array<WorldZone, 62> &zoneTable() {
    // Each row gives the list text, the label shown on the world line, hour and minute offsets,
    // and whether daylight saving may be switched on. For half-hour zones west of GMT the minute
    // offset carries the hour's sign, as in -3 and -30, so adding both moves back three and a half
    // hours rather than two and a half. Entries are compared as whole strings, so changing a list
    // text changes which saved or typed entries are recognised.
    static const std::array<WorldZone, 62> table{{
        {QStringLiteral(u"なし"), QString(), 0, 0, false},
        {QStringLiteral(u"(GMT-12:00) エニウェトク、クエジェリン"),
         QStringLiteral(u"エニウェトク、クエジェリン"), -12, 0, false},
        {QStringLiteral(u"(GMT-11:00) ミッドウェイ島、サモア"),
         QStringLiteral(u"ミッドウェイ島、サモア"), -11, 0, false},
        {QStringLiteral(u"(GMT-10:00) ハワイ"), QStringLiteral(u"ハワイ"), -10, 0, false},
        {QStringLiteral(u"(GMT-09:00) アラスカ"), QStringLiteral(u"アラスカ"), -9, 0, true},
        {QStringLiteral(u"(GMT-08:00) 太平洋標準時（アメリカ西海岸）"),
         QStringLiteral(u"太平洋標準時（アメリカ西海岸）"), -8, 0, true},
        {QStringLiteral(u"(GMT-07:00) アリゾナ"), QStringLiteral(u"アリゾナ"), -7, 0, false},
        {QStringLiteral(u"(GMT-07:00) 山地標準時（米国およびカナダ）"),
         QStringLiteral(u"山地標準時"), -7, 0, true},
        {QStringLiteral(u"(GMT-06:00) サスカチェワン"), QStringLiteral(u"サスカチェワン"), -6, 0,
         false},
        {QStringLiteral(u"(GMT-06:00) メキシコシティ、テグシガルパ"),
         QStringLiteral(u"メキシコシティ"), -6, 0, true},
        {QStringLiteral(u"(GMT-06:00) 中部標準時（米国およびカナダ）"),
         QStringLiteral(u"中部標準時"), -6, 0, true},
        {QStringLiteral(u"(GMT-05:00) インディアナ東部"), QStringLiteral(u"インディアナ東部"), -5,
         0, false},
        {QStringLiteral(u"(GMT-05:00) ボゴタ、リマ、キト"), QStringLiteral(u"ボゴタ、リマ、キト"),
         -5, 0, false},
        {QStringLiteral(u"(GMT-05:00) 東部標準時（米国およびカナダ）"),
         QStringLiteral(u"東部標準時"), -5, 0, true},
        {QStringLiteral(u"(GMT-04:00) カラカス、ラパス"), QStringLiteral(u"カラカス、ラパス"), -4,
         0, false},
        {QStringLiteral(u"(GMT-04:00) サンティアゴ"), QStringLiteral(u"サンティアゴ"), -4, 0, true},
        {QStringLiteral(u"(GMT-04:00) 大西洋標準時（カナダ）"), QStringLiteral(u"大西洋標準時"), -4,
         0, true},
        {QStringLiteral(u"(GMT-03:30) ニューファンドランド"),
         QStringLiteral(u"ニューファンドランド"), -3, -30, true},
        {QStringLiteral(u"(GMT-03:00) ブエノスアイレス、ジョージタウン"),
         QStringLiteral(u"ブエノスアイレス"), -3, 0, false},
        {QStringLiteral(u"(GMT-03:00) ブラジリア"), QStringLiteral(u"ブラジリア"), -3, 0, true},
        {QStringLiteral(u"(GMT-02:00) 中央大西洋"), QStringLiteral(u"中央大西洋"), -2, 0, true},
        {QStringLiteral(u"(GMT-01:00) アゾレス諸島、カボベルデ"), QStringLiteral(u"アゾレス諸島"),
         -1, 0, true},
        {QStringLiteral(u"(GMT) グリニッジ標準時; ダブリン、ロンドン"),
         QStringLiteral(u"グリニッジ標準時; ロンドン"), 0, 0, true},
        {QStringLiteral(u"(GMT) モンロビア、カサブランカ"),
         QStringLiteral(u"モンロビア、カサブランカ"), 0, 0, false},
        {QStringLiteral(u"(GMT+01:00) サラエボ、スコプリエ、ワルシャワ"),
         QStringLiteral(u"サラエボ、ワルシャワ"), 1, 0, true},
        {QStringLiteral(u"(GMT+01:00) ブリュッセル、コペンハーゲン、パリ"),
         QStringLiteral(u"ブリュッセル、コペンハーゲン"), 1, 0, true},
        {QStringLiteral(u"(GMT+02:00) アテネ、イスタンブール、ミンスク"),
         QStringLiteral(u"アテネ、イスタンブール"), 2, 0, true},
        {QStringLiteral(u"(GMT+02:00) エルサレム"), QStringLiteral(u"エルサレム"), 2, 0, false},
        {QStringLiteral(u"(GMT+02:00) カイロ"), QStringLiteral(u"カイロ"), 2, 0, true},
        {QStringLiteral(u"(GMT+02:00) ハラレ、プレトリア"), QStringLiteral(u"ハラレ、プレトリア"),
         2, 0, false},
        {QStringLiteral(u"(GMT+02:00) ブカレスト"), QStringLiteral(u"ブカレスト"), 2, 0, true},
        {QStringLiteral(u"(GMT+02:00) ヘルシンキ、リガ、タリン"),
         QStringLiteral(u"ヘルシンキ、リガ、タリン"), 2, 0, true},
        {QStringLiteral(u"(GMT+03:00) ナイロビ"), QStringLiteral(u"ナイロビ"), 3, 0, false},
        {QStringLiteral(u"(GMT+03:00) バグダット、クウェート、リャド"),
         QStringLiteral(u"バグダット、クウェート"), 3, 0, false},
        {QStringLiteral(u"(GMT+03:00) モスクワ、ボルゴグラード"),
         QStringLiteral(u"モスクワ、ボルゴグラード"), 3, 0, true},
        {QStringLiteral(u"(GMT+03:00) テヘラン"), QStringLiteral(u"テヘラン"), 3, 0, true},
        {QStringLiteral(u"(GMT+04:00) アブダビ、マスカット"),
         QStringLiteral(u"アブダビ、マスカット"), 4, 0, false},
        {QStringLiteral(u"(GMT+04:00) バク、トビリシ"), QStringLiteral(u"バク、トビリシ"), 4, 0,
         false},
        {QStringLiteral(u"(GMT+04:30) カブール"), QStringLiteral(u"カブール"), 4, 30, false},
        {QStringLiteral(u"(GMT+05:00) イスラマバード、カラチ、タシケント"),
         QStringLiteral(u"イスラマバード、カラチ"), 5, 0, false},
        {QStringLiteral(u"(GMT+05:00) エカテリンバーグ"), QStringLiteral(u"エカテリンバーグ"), 5, 0,
         true},
        {QStringLiteral(u"(GMT+05:30) ボンベイ、カルカッタ、ニューデリー"),
         QStringLiteral(u"ボンベイ、カルカッタ"), 5, 30, false},
        {QStringLiteral(u"(GMT+06:00) アスタナ、アルマトイ、ダーカ"),
         QStringLiteral(u"アスタナ、アルマトイ"), 6, 0, false},
        {QStringLiteral(u"(GMT+06:00) コロンボ"), QStringLiteral(u"コロンボ"), 6, 0, false},
        {QStringLiteral(u"(GMT+07:00) バンコク、ジャカルタ、ハノイ"),
         QStringLiteral(u"バンコク、ジャカルタ、ハノイ"), 7, 0, false},
        {QStringLiteral(u"(GMT+08:00) シンガポール"), QStringLiteral(u"シンガポール"), 8, 0, false},
        {QStringLiteral(u"(GMT+08:00) パース"), QStringLiteral(u"パース"), 8, 0, false},
        {QStringLiteral(u"(GMT+08:00) 台北"), QStringLiteral(u"台北"), 8, 0, false},
        {QStringLiteral(u"(GMT+08:00) 北京、重慶、ホンコン、ウルムチ"),
         QStringLiteral(u"北京、重慶、ホンコン"), 8, 0, false},
        {QStringLiteral(u"(GMT+09:00) ソウル"), QStringLiteral(u"ソウル"), 9, 0, false},
        {QStringLiteral(u"(GMT+09:00) ヤクーツク"), QStringLiteral(u"ヤクーツク"), 9, 0, true},
        {QStringLiteral(u"(GMT+09:00) 東京、大阪、札幌"), QStringLiteral(u"東京、大阪、札幌"), 9, 0,
         false},
        {QStringLiteral(u"(GMT+09:30) アデレード"), QStringLiteral(u"アデレード"), 9, 30, true},
        {QStringLiteral(u"(GMT+09:30) ダーウィン"), QStringLiteral(u"ダーウィン"), 9, 30, false},
        {QStringLiteral(u"(GMT+10:00) ウラジオストック"), QStringLiteral(u"ウラジオストック"), 10,
         0, true},
        {QStringLiteral(u"(GMT+10:00) キャンベラ、メルボルン、シドニー"),
         QStringLiteral(u"キャンベラ、メルボルン、シドニー"), 10, 0, true},
        {QStringLiteral(u"(GMT+10:00) グアム、ポートモレスビー"),
         QStringLiteral(u"グアム、ポートモレスビー"), 10, 0, false},
        {QStringLiteral(u"(GMT+10:00) プリスベーン"), QStringLiteral(u"プリスベーン"), 10, 0,
         false},
        {QStringLiteral(u"(GMT+10:00) ホバート"), QStringLiteral(u"ホバート"), 10, 0, true},
        {QStringLiteral(u"(GMT+11:00) マガダン、ソロモン島、ニューカレドニア"),
         QStringLiteral(u"ソロモン島、ニューカレドニア"), 11, 0, false},
        {QStringLiteral(u"(GMT+12:00) ウェリントン、オークランド"),
         QStringLiteral(u"ウェリントン、オークランド"), 12, 0, true},
        {QStringLiteral(u"(GMT+12:00) フィジー、カムチャッカ、マーシャル諸島"),
         QStringLiteral(u"フィジー、カムチャッカ"), 12, 0, false},
    }};
    return table;
}

} // namespace

// The span views the static table, so it stays valid for as long as the program runs.
std::span<const WorldZone> worldZones() {
    return zoneTable();
}

// Besides the result kind, the choice carries the new height, the matched row and whether daylight
// saving may be allowed. A height is set only when the window should change.
ZoneChoice chooseZone(QStringView entryText, int currentHeightTwips) {
    ZoneChoice choice;
    const auto all = worldZones();
    // Only the exact text of row 0 counts as no zone here; an empty entry is handled further down.
    const bool noZone = entryText == all.front().entry;
    // The height grows before the entry is looked at, so even an unknown entry grows it.
    if (currentHeightTwips <= kShortHeightLimit && !noZone)
        choice.newHeight = kTallHeight;

    // Row 0 is left out of the search, so choosing it can never produce a Zone result.
    const auto zones = all.subspan(1);
    // The first row whose list text equals the entry wins.
    const auto it = std::find_if(zones.begin(), zones.end(),
                                 [&](const WorldZone &z) { return z.entry == entryText; });
    if (it != zones.end()) {
        choice.kind = ZoneChoice::Kind::Zone;
        // The pointer is into the static table, so it outlives the returned choice.
        choice.zone = &*it;
        choice.dlsAllowed = it->dlsAllowed;
    } else if (noZone || entryText.isEmpty()) {
        choice.kind = ZoneChoice::Kind::None;
        // This overrides the tall height set above. For example, an empty entry with a short
        // window first gets the tall height and then ends up short.
        choice.newHeight = kShortHeight;
        choice.dlsAllowed = false;
    } else {
        // An unknown entry keeps whatever height was chosen above, and dlsAllowed stays at the
        // ZoneChoice default.
        choice.kind = ZoneChoice::Kind::Unknown;
    }
    return choice;
}

} // namespace horlane::clock
