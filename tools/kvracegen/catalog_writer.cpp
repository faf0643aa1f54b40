/*
 * Builds the catalog as plain text lines in memory and only then writes them out in code page 932.
 * Four functions supply the condition items, the joins, the today/past renaming pairs and the
 * previous-run pairs; catalogLines calls each of them and flattens the results into INI-style
 * sections, which writeCatalog passes to the encoder. Only the condition items depend on the facts
 * about the data. The joins and the previous-run pairs are both derived from kPreviousRunTables,
 * so the aliases they use stay in step when that table is edited.
 */
#include "tools/kvracegen/catalog_writer.h"

#include <cstdio>

#include "common/text/cp932.h"
#include "tools/kvracegen/table_schemas.h"

namespace kv::racegen {

namespace {

// Pads to at least two digits and never cuts: 7 gives "07", 100 gives "100". The buffer has room
// for any 32-bit int with its sign.
std::string twoDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

// The same with three digits, for the two lists that outgrow or may outgrow 99 entries in use: the
// joins and the condition items.
std::string threeDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%03d", n);
  return buffer;
}

// "1,2,…,n" or "01,02,…" as the list types offer their values.
std::string numberList(int from, int to, bool padded) {
  // Both ends are included, so 1 to 3 padded gives "01,02,03"; a from above to gives an empty
  // text.
  std::string text;
  // The comma is put before each number but the first, which leaves none at the end. The
  // parentheses make the right operand a std::string, without which two plain literals could not
  // be added.
  for (int n = from; n <= to; ++n) text += (n > from ? "," : "") + (padded ? twoDigits(n) : std::to_string(n));
  return text;
}

// Entries are value:label pairs separated by commas, with the stored value on the left. Four mark
// items share this list, so a change here reaches all of them; 激走印 brings its own list.
const char* const kMarks = "1:◎,2:○,3:▲,4:注,5:△,6:▽,0:消,99999:[以外]";
// Shared by the two just-before-race marks. The stored values are half-width digits, while the
// labels shown for them are full-width.
const char* const kLateMarks = "1:１,2:２,3:３,4:４,5:５,99999:[以外]";
// Serves the item that picks a jockey by code as well as the one that picks by name, so both
// columns have to stay in the query. The trainer query below is used in the same two ways.
const char* const kJockeySearch = "SELECT 騎手名,騎手コード,登録 FROM 騎手マスタ ORDER BY 騎手コード";
const char* const kTrainerSearch = "SELECT 調教師名,調教師コード,登録 FROM 調教師マスタ ORDER BY 調教師コード";
// Shared by five pedigree items, for sire and dam's sire by code and by name. Unlike the two
// queries above it is sorted by name, not by code.
const char* const kSireSearch = "SELECT 種牡馬名,種牡馬コード,系統 FROM 種牡馬マスタ ORDER BY 種牡馬名";

// The tables a previous run may be read from: this-run name, alias stem,
// the past table the join names, and the key of the runner row it is found by.
struct PreviousRunTable {
  // Spelled exactly as in the item keys of catalogItems, with the upper-case D where there is one.
  const char* thisRun;
  // The run number is appended to the stem: 過去成績 becomes 過去成績_1 to 過去成績_5.
  const char* alias;
  const char* joined;
  // Only the end of the column name; catalogJoins puts 前走 and the run's digit before it.
  const char* runnerKey;  // "競走成績キー" or "レースキー"
  // The column on the joined table's side of the comparison. It equals runnerKey in each row
  // below, but it names a column of the aliased table and not of the runner row.
  const char* tableKey;
};
// Tables that describe a whole race (番組, 払戻) are found by the race key, the others by the key of
// the single runner. The order of the rows fixes the numbering in both [JOIN] and [ZENSOU1].
const PreviousRunTable kPreviousRunTables[] = {
    {"D番組データ", "過去番組", "d番組データ", "レースキー", "レースキー"},
    {"D競走馬データ", "過去競走馬", "d競走馬データ", "競走成績キー", "競走成績キー"},
    {"D成績データ", "過去成績", "d成績データ", "競走成績キー", "競走成績キー"},
    {"D払戻情報データ", "過去払戻", "d払戻情報データ", "レースキー", "レースキー"},
    {"D直前情報データ", "過去直前", "d直前情報データ", "競走成績キー", "競走成績キー"},
    {"偏差値データ", "過去偏差", "偏差値データ", "競走成績キー", "競走成績キー"},
    {"過去の印別成績", "過去印別", "過去の印別成績", "競走成績キー", "競走成績キー"},
};

}  // namespace

// Returns the condition items in catalog order. The position in the list becomes the number in the
// item's [J…] header, so an item inserted in the middle renumbers all that follow; one added at
// the end leaves the others alone.
std::vector<CatalogItem> catalogItems(const CatalogFacts& f) {
  std::string races;
  // The value is padded and the label is not: "01:1R,02:2R" up to "12:12R".
  for (int n = 1; n <= 12; ++n) races += (n > 1 ? "," : "") + twoDigits(n) + ":" + std::to_string(n) + "R";
  // Month values need their leading zero because the item's key is mid(年月日,5,2), which yields "01"
  // for January and would not match "1".
  std::string months;
  for (int n = 1; n <= 12; ++n) months += (n > 1 ? "," : "") + twoDigits(n) + ":" + std::to_string(n) + "月";
  // Bracket values stay unpadded, as in "1:1枠".
  std::string brackets;
  for (int n = 1; n <= 8; ++n) brackets += (n > 1 ? "," : "") + std::to_string(n) + ":" + std::to_string(n) + "枠";
  // The list starts with a lone 10, and the loop adds the half-second steps from 32 to 42 after
  // it.
  std::string closing = "10";
  // Counting in whole tenths avoids the rounding of a floating-point loop: 320 gives "32", 325
  // gives "32.5". With steps of 5 the remainder is either 0 or 5, which is why a fixed ".5" is
  // enough; a finer step would need the real digit.
  for (int tenths = 320; tenths <= 420; tenths += 5)
    closing += "," + std::to_string(tenths / 10) + (tenths % 10 ? ".5" : "");

  // The fields are filled by position: group, name, key, type, data, range, msg. Since most are
  // strings, two swapped texts still compile. The type decides the form of data: 0 takes
  // value:label pairs, 1, 2 and 8 a lower and an upper bound, 3 and 4 a list of plain numbers, 9 a
  // SELECT, and 5 a SELECT or nothing. A new item has to follow the form its type uses here.
  return {
      // Race.
      {"レース条件", "開催場所", "D番組データ.場コード", 0,
       "01:札幌,02:函館,03:福島,04:新潟,05:東京,06:中山,07:中京,08:京都,09:阪神,10:小倉", "1",
       "レースが行われた競馬場です。"},
      {"レース条件", "開催日", "D番組データ.年月日", 6, "", "0", "開催日の範囲を指定します。"},
      {"レース条件", "年月", "left(D番組データ.年月日,6)", 1, f.firstMonth + "," + f.lastMonth, "0",
       "開催年月の範囲を６桁の数字（例：202401）で指定します。"},
      {"レース条件", "年", "left(D番組データ.年月日,4)", 3, numberList(f.firstYear, f.lastYear, false), "0",
       "開催年の範囲を選択します。"},
      {"レース条件", "月", "mid(D番組データ.年月日,5,2)", 0, months, "1", "開催月です。季節による傾向を調べるときに使います。"},
      {"レース条件", "Ｒ", "D番組データ.レース番号", 0, races, "1", "その日の何レース目かです。"},
      {"レース条件", "芝ダ", "D番組データ.芝ダ", 0, "1:芝,2:ダート", "1", "コースが芝かダートかです。"},
      {"レース条件", "距離", "D番組データ.距離", 2, "1000,3600", "3,1200,1400,1600,1800,2000,2200,2400",
       "レースの距離（メートル）です。"},
      {"レース条件", "馬場状態", "D番組データ.馬場状態", 0, "1:良,2:稍重,3:重,4:不良", "1", "発走時の馬場状態です。"},
      {"レース条件", "天候", "D番組データ.天候", 0, "1:晴,2:曇,3:雨,4:小雨,5:雪", "1", "発走時の天候です。"},
      {"レース条件", "クラス", "D番組データ.条件", 0,
       "01:新馬,02:未勝利,03:１勝クラス,04:２勝クラス,05:３勝クラス,06:オープン", "1", "レースのクラス（競走条件）です。"},
      {"レース条件", "グレード", "D番組データ.グレード", 0, "1:Ｇ１,2:Ｇ２,3:Ｇ３,4:リステッド,5:特別,6:一般", "1",
       "重賞の格付けと特別レースの区別です。"},
      {"レース条件", "年齢条件", "D番組データ.年齢条件", 0, "12:２歳,13:３歳,14:３歳以上,15:４歳以上", "1",
       "出走できる馬の年齢です。"},
      {"レース条件", "頭数", "D番組データ.頭数", 4, numberList(5, 18, false), "0", "出走を予定していた頭数です。"},
      {"レース条件", "レース名", "D番組データ.レース名", 5, "", "0",
       "レース名です。複数指定する場合は+でつなぎます。"},
      {"レース条件", "開催回", "D番組データ.開催回", 4, numberList(1, 6, false), "0", "その年の何回目の開催かです。"},
      {"レース条件", "開催日目", "D番組データ.開催日目", 4, numberList(1, 12, false), "0", "開催の何日目かです。"},

      // Runner.
      {"出走馬", "馬番", "D競走馬データ.馬番", 3, numberList(1, 18, true), "0", "馬番です。"},
      {"出走馬", "枠番", "D競走馬データ.枠番", 0, brackets, "1", "枠番です。"},
      {"出走馬", "馬名", "D競走馬データ.馬名", 5, "", "0", "馬名です。複数指定する場合は+でつなぎます。"},
      {"出走馬", "血統登録番号", "D競走馬データ.血統登録番号", 1, "00000000,99999999", "0",
       "馬ごとに決まっている８桁の番号です。"},
      {"出走馬", "性別", "D競走馬データ.性別", 0, "1:牡,2:牝,3:セン", "1", "性別です。"},
      {"出走馬", "馬齢", "D競走馬データ.馬齢", 4, numberList(2, 9, false), "0", "レース当日の年齢です。"},
      {"出走馬", "斤量", "D競走馬データ.斤量", 2, "48,60", "2,1", "負担重量（kg）です。"},
      {"出走馬", "馬体重", "D競走馬データ.馬体重", 2, "380,560", "2,20", "当日の馬体重（kg）です。"},
      {"出走馬", "馬体重増減", "D競走馬データ.馬体重増減", 8, "-10,10", "3,-10,-4,0,4,10",
       "前走からの馬体重の増減（kg）です。初出走の馬は値がありません。"},
      {"出走馬", "ローテーション", "D競走馬データ.ローテーション", 8, "1,365", "3,14,28,56,91,182,365",
       "前走からの間隔（日数）です。「初出走のみ」で初出走の馬を抜き出します。"},
      {"出走馬", "脚質", "D競走馬データ.脚質", 0, "1:逃げ,2:先行,3:差し,4:追込", "1", "馬の脚質です。"},
      {"出走馬", "所属", "D競走馬データ.所属", 0, "1:美浦,2:栗東", "1", "所属するトレーニングセンターです。"},

      // People.
      {"騎手・調教師", "騎手", "D競走馬データ.騎手コード", 9, kJockeySearch,
       "4,5,SELECT 騎手名 FROM 騎手マスタ WHERE 騎手コード='@DATA'",
       "騎手を検索して選びます。分析では実際に騎乗した騎手で判定します。赤字は引退した騎手です。"},
      {"騎手・調教師", "騎手名", "D競走馬データ.騎手名", 5, kJockeySearch, "0",
       "騎手名で指定します。検索ボタンで一覧から選べます。"},
      {"騎手・調教師", "騎手所属", "騎手マスタ.所属", 0, "美浦:美浦,栗東:栗東", "1", "騎手の所属です。"},
      {"騎手・調教師", "調教師", "D競走馬データ.調教師コード", 9, kTrainerSearch,
       "4,5,SELECT 調教師名 FROM 調教師マスタ WHERE 調教師コード='@DATA'",
       "調教師を検索して選びます。赤字は引退した調教師です。"},
      {"騎手・調教師", "調教師名", "D競走馬データ.調教師名", 5, kTrainerSearch, "0", "調教師名で指定します。"},

      // Results.
      {"成績", "着順", "D成績データ.着順", 4, numberList(1, 18, false), "0", "確定着順です。"},
      {"成績", "人気", "D成績データ.確定単勝人気順位", 4, numberList(1, 18, false), "0", "確定した単勝人気の順位です。"},
      {"成績", "確定単勝オッズ", "D成績データ.確定単勝オッズ", 2, "1,999.9", "3,2,3,5,10,20,50,100",
       "確定した単勝オッズです。"},
      {"成績", "確定複勝オッズ", "D成績データ.確定複勝オッズ", 2, "1,99.9", "3,1.5,2,3,5,10",
       "確定した複勝オッズ（下限）です。"},
      {"成績", "走破タイム", "D成績データ.走破タイム", 2, "55,240", "2,1", "走破タイム（秒）です。"},
      {"成績", "着差", "D成績データ.着差", 2, "-1,3", "3,0,0.1,0.3,0.5,1,2",
       "１着馬とのタイム差（秒）です。１着馬は２着馬との差をマイナスで表します。"},
      {"成績", "上がり３Ｆ", "D成績データ.上がり３Ｆ", 7, closing, "2,5",
       "最後の600mのタイム（秒）です。データは0.1秒単位で持っています。"},
      {"成績", "４角順位", "D成績データ.４角順位", 4, numberList(1, 18, false), "0", "４コーナーを回ったときの順位です。"},
      {"成績", "異常区分", "D成績データ.異常区分", 0, "0:正常,1:取消,2:除外,3:中止", "1",
       "取消・除外の馬は分析の対象になりません。"},
      {"成績", "単勝配当", "D払戻情報データ.単勝払戻１", 2, "100,100000", "3,200,500,1000,2000,5000,10000",
       "そのレースの単勝配当（円）です。"},
      {"成績", "馬連配当", "D払戻情報データ.馬連払戻１", 2, "0,1000000", "3,500,1000,3000,10000,30000",
       "そのレースの馬連配当（円）です。馬連が発売されていないレースは0です。"},

      // Marks and indices.
      {"印・指数", "総合印", "D競走馬データ.総合印", 0, kMarks, "1", "総合的な評価の印です。"},
      {"印・指数", "情報印", "D競走馬データ.情報印", 0, kMarks, "1", "厩舎などの情報による印です。"},
      {"印・指数", "騎手印", "D競走馬データ.騎手印", 0, kMarks, "1", "騎手の評価による印です。"},
      {"印・指数", "QPT印", "D競走馬データ.ＱＰＴ印", 0, kMarks, "1", "QPT指数による印です。"},
      {"印・指数", "激走印", "D競走馬データ.激走印", 0, "1:☆,0:なし", "1", "人気薄で激走が期待される馬の印です。"},
      {"印・指数", "基準オッズ", "D競走馬データ.基準オッズ", 2, "1,999.9", "3,2,3,5,10,20,50,100",
       "前日までに算出した予想単勝オッズです。"},
      {"印・指数", "基準人気順位", "D競走馬データ.基準人気順位", 4, numberList(1, 18, false), "0",
       "基準オッズによる人気の順位です。"},
      {"印・指数", "情報指数", "D競走馬データ.情報指数", 2, "0,3", "3,0.1,0.5,1,1.5,2", "情報による評価の指数です。"},
      {"印・指数", "QPT指数", "D競走馬データ.ＱＰＴ指数", 2, "30,70", "2,5", "能力の指数です。"},
      {"印・指数", "QPT最大差", "D競走馬データ.ＱＰＴ最大差", 2, "0,30", "2,3",
       "レース内で最も高いQPT指数との差です。"},
      {"印・指数", "ゴール順位", "D競走馬データ.ゴール順位", 4, numberList(1, 18, false), "0",
       "展開予想によるゴールでの順位です。"},
      {"印・指数", "ゴール差", "D競走馬データ.ゴール差", 2, "0,20", "2,3", "展開予想によるゴールでの先頭との差です。"},
      {"印・指数", "騎手期待単勝率", "D競走馬データ.騎手期待単勝率", 2, "0,100", "2,5",
       "騎手の成績から見込んだ勝率（％）です。"},
      {"印・指数", "騎手期待連対率", "D競走馬データ.騎手期待連対率", 2, "0,100", "2,10",
       "騎手の成績から見込んだ連対率（％）です。"},
      {"印・指数", "騎手期待3着内率", "D競走馬データ.騎手期待3着内率", 2, "0,100", "2,10",
       "騎手の成績から見込んだ３着内率（％）です。"},

      // Just-before-race information.
      {"直前情報", "直前オッズ印", "D直前情報データ.直前オッズ印", 0, kLateMarks, "1",
       "発走直前のオッズの動きによる印です。"},
      {"直前情報", "直前オッズ指数", "D直前情報データ.直前オッズ指数", 2, "30,70", "2,5",
       "発走直前のオッズの動きの指数です。"},
      {"直前情報", "直前パドック印", "D直前情報データ.直前パドック印", 0, kLateMarks, "1", "パドック評価の印です。"},
      {"直前情報", "直前パドック指数", "D直前情報データ.直前パドック指数", 2, "30,70", "2,5", "パドック評価の指数です。"},
      {"直前情報", "直前馬具変更情報", "D直前情報データ.直前馬具変更情報", 0,
       "00:変更なし,01:ブリンカー着用,02:ブリンカー外す,03:チークピーシーズ,04:シャドーロール,09:その他", "1",
       "当日の馬具の変更です。"},

      // Pedigree.
      {"血統", "父馬", "血統データ.父馬コード", 9, kSireSearch,
       "4,5,SELECT 種牡馬名 FROM 種牡馬マスタ WHERE 種牡馬コード='@DATA'", "父馬を検索して選びます。"},
      {"血統", "母父馬", "血統データ.母父馬コード", 9, kSireSearch,
       "4,5,SELECT 種牡馬名 FROM 種牡馬マスタ WHERE 種牡馬コード='@DATA'", "母の父を検索して選びます。"},
      {"血統", "父または母父", "血統データ.父馬コード&血統データ.母父馬コード", 9, kSireSearch, "0",
       "父か母父のどちらかが選んだ種牡馬の馬を抜き出します。AND条件で両方とも含む馬に限ります。"},
      {"血統", "父馬名", "血統データ.父馬名", 5, kSireSearch, "0", "父馬の名前で指定します。"},
      {"血統", "母父馬名", "血統データ.母父馬名", 5, kSireSearch, "0", "母の父の名前で指定します。"},
      {"血統", "父系統", "血統データ.父系統", 5, "SELECT 系統 FROM 種牡馬マスタ GROUP BY 系統", "0", "父の系統です。"},
      {"血統", "母馬名", "血統データ.母馬名", 5, "", "0", "母の名前です。"},
      {"血統", "毛色", "血統データ.毛色", 0, "01:栗毛,02:栃栗毛,03:鹿毛,04:黒鹿毛,05:青鹿毛,06:青毛,07:芦毛,08:白毛", "1",
       "毛色です。"},
      {"血統", "産地", "血統データ.産地", 5, "", "0", "生産地です。"},

      // Deviation values.
      {"偏差値", "平均偏差値", "偏差値データ.平均偏差値", 2, "30,70", "2,5", "過去５走のタイム偏差値の平均です。"},
      {"偏差値", "最高偏差値", "偏差値データ.最高偏差値", 2, "30,70", "2,5", "過去５走のタイム偏差値の最高値です。"},
      {"偏差値", "タイム偏差値", "偏差値データ.タイム偏差値", 2, "20,80", "2,5",
       "そのレースの走破タイムの偏差値です。前走などの対象で使います。"},
      {"偏差値", "上がり偏差値", "偏差値データ.上がり偏差値", 2, "20,80", "2,5",
       "そのレースの上がり３Ｆの偏差値です。前走などの対象で使います。"},

      // Mark statistics: the table the analyzer builds on request; the editor
      // lists this group only when DEBUG is not 0.
      {"印別成績", "基準勝率", "過去の印別成績.基準勝率", 2, "0,100", "2,5", "基準オッズから推定した勝率です。「過去の印別成績作成」の後に使えます。"},
      {"印別成績", "総合勝率", "過去の印別成績.総合勝率", 2, "0,100", "2,5", "印と指数を総合して推定した勝率です。「過去の印別成績作成」の後に使えます。"},
      {"印別成績", "総合勝率差", "過去の印別成績.総合勝率差", 2, "-20,20", "2,2", "総合勝率と基準勝率の差です。「過去の印別成績作成」の後に使えます。"},
      {"印別成績", "総合勝率順位", "過去の印別成績.総合勝率順位", 4, numberList(1, 18, false), "0",
       "レース内での総合勝率の順位です。「過去の印別成績作成」の後に使えます。"},
      {"印別成績", "直前総合勝率", "過去の印別成績.直前総合勝率", 2, "0,100", "2,5",
       "直前情報も加えて推定した勝率です。「過去の印別成績作成」の後に使えます。"},
      {"印別成績", "直前総合勝率順位", "過去の印別成績.直前総合勝率順位", 4, numberList(1, 18, false), "0",
       "レース内での直前総合勝率の順位です。「過去の印別成績作成」の後に使えます。"},
  };
}

// Returns six fixed joins followed by one for each previous run and table, 6 + 5 * 7 = 41 in all.
// The key is a condition with the placeholders @RKEY, @UNO and @KKEY; it is empty for pedigree,
// the code tables and the previous runs.
std::vector<CatalogJoin> catalogJoins() {
  // LEFT JOIN keeps a runner in the result when the other table has no row for it; an inner join
  // would silently drop, for example, horses without pedigree data.
  std::vector<CatalogJoin> joins = {
      {"直前情報データ", "LEFT JOIN D直前情報データ ON D競走馬データ.競走成績キー = D直前情報データ.競走成績キー",
       "D直前情報データ.レースキー = '@RKEY' AND D直前情報データ.馬番 = '@UNO'"},
      {"偏差値データ", "LEFT JOIN 偏差値データ ON D競走馬データ.競走成績キー = 偏差値データ.競走成績キー",
       "偏差値データ.レースキー = '@RKEY' AND 偏差値データ.競走成績キー = '@KKEY'"},
      {"血統データ", "LEFT JOIN 血統データ ON D競走馬データ.血統登録番号 = 血統データ.血統登録番号", ""},
      {"騎手マスタ", "LEFT JOIN 騎手マスタ ON D競走馬データ.騎手コード = 騎手マスタ.騎手コード", ""},
      {"調教師マスタ", "LEFT JOIN 調教師マスタ ON D競走馬データ.調教師コード = 調教師マスタ.調教師コード", ""},
      {"の印別成績", "LEFT JOIN 過去の印別成績 ON D競走馬データ.競走成績キー = 過去の印別成績.競走成績キー",
       "過去の印別成績.レースキー = '@RKEY' AND 過去の印別成績.馬番 = '@UNO'"},
  };
  // The run is the outer loop, so the joins of one run stand together: after the six fixed ones,
  // run 1 takes numbers 007 to 013 and run 2 takes 014 to 020.
  for (int run = 1; run <= 5; ++run) {
    const std::string n = std::to_string(run);
    for (const auto& t : kPreviousRunTables) {
      // Has to be formed exactly as in previousRunPairs, which names the aliases of run 1.
      const std::string alias = std::string(t.alias) + "_" + n;
      // The alias carries the plain digit, while the runner's column name gets its digit from
      // fullWidthDigit. For run 2 and the first row the text is LEFT JOIN d番組データ AS 過去番組_2 ON
      // D競走馬データ.前走, then that digit, then レースキー = 過去番組_2.レースキー.
      joins.push_back({alias,
                       std::string("LEFT JOIN ") + t.joined + " AS " + alias + " ON D競走馬データ.前走" +
                           fullWidthDigit(run) + t.runnerKey + " = " + alias + "." + t.tableKey,
                       ""});
    }
  }
  return joins;
}

// The today's name comes first in each pair, and catalogLines relies on that when it writes This
// and Data. Five pairs differ only in the leading T or D; the mark statistics differ in the word
// at the front and so are spelled out.
std::vector<std::pair<std::string, std::string>> renamingPairs() {
  return {{"T番組データ", "D番組データ"},         {"T競走馬データ", "D競走馬データ"},
          {"T成績データ", "D成績データ"},         {"T払戻情報データ", "D払戻情報データ"},
          {"T直前情報データ", "D直前情報データ"}, {"本日の印別成績", "過去の印別成績"}};
}

// Pairs each table with its alias for the run directly before, for example D成績データ with 過去成績_1.
// Runs 2 to 5 get joins but no pair here.
std::vector<std::pair<std::string, std::string>> previousRunPairs() {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& t : kPreviousRunTables) pairs.push_back({t.thisRun, std::string(t.alias) + "_1"});
  return pairs;
}

// Puts the sections together in a fixed order. Each list states its Count, taken from the
// container itself, before its entries, so adding an entry to a source table needs no change here.
std::vector<std::string> catalogLines(const CatalogFacts& facts) {
  std::vector<std::string> lines;
  lines.push_back("[DB]");
  lines.push_back("DbName=KVAnalyze.mdb");
  lines.push_back("INIT=1");
  // With this default the editor leaves out the 印別成績 group, whose items are in the catalog all the
  // same.
  lines.push_back("DEBUG=0");
  lines.push_back("FontSize=9");

  // Appends one list to lines, which it captures by reference. Numbering starts at Link01, and an
  // empty list would give just its header and Count=0.
  auto linkList = [&](const std::string& header, const std::vector<std::string>& tables) {
    lines.push_back(header);
    lines.push_back("Count=" + std::to_string(tables.size()));
    for (std::size_t i = 0; i < tables.size(); ++i) lines.push_back("Link" + twoDigits(static_cast<int>(i) + 1) + "=" + tables[i]);
  };
  // Kept without prefix so that the today's and the past list come out in the same order: Link03
  // is T成績データ in one and D成績データ in the other.
  const std::vector<std::string> raceTables = {"番組データ", "競走馬データ", "成績データ", "払戻情報データ", "直前情報データ"};
  std::vector<std::string> thisTables, dataTables;
  // The comma operator makes both calls one statement, so both belong to the loop although it has
  // no braces.
  for (const auto& t : raceTables) thisTables.push_back("T" + t), dataTables.push_back("D" + t);
  // [CodeMDB] and [KetoMDB] follow a link list on purpose: readers that do
  // not know those headers take their lines as lines of a list they skip.
  linkList("[ThisMDB]", thisTables);
  linkList("[DataMDB]", dataTables);
  linkList("[CodeMDB]", {"場マスタ", "騎手マスタ", "調教師マスタ", "条件マスタ"});
  linkList("[KetoMDB]", {"血統データ", "種牡馬マスタ"});
  linkList("[HensaMDB]", {"偏差値データ"});

  const auto joins = catalogJoins();
  lines.push_back("[JOIN]");
  lines.push_back("Count=" + std::to_string(joins.size()));
  for (std::size_t i = 0; i < joins.size(); ++i) {
    // Join numbers start at 001, one above the vector index.
    const std::string n = threeDigits(static_cast<int>(i) + 1);
    lines.push_back("Table" + n + "=" + joins[i].table);
    lines.push_back("Link" + n + "=" + joins[i].link);
    // Written even when the key is empty, as for pedigree ("Key003="), so each join takes exactly
    // three lines.
    lines.push_back("Key" + n + "=" + joins[i].key);
  }

  const auto renaming = renamingPairs();
  lines.push_back("[HENKAN]");
  lines.push_back("Count=" + std::to_string(renaming.size()));
  for (std::size_t i = 0; i < renaming.size(); ++i) {
    // This and Data with the same number form one pair: This01=T番組データ goes with Data01=D番組データ.
    lines.push_back("This" + twoDigits(static_cast<int>(i) + 1) + "=" + renaming[i].first);
    lines.push_back("Data" + twoDigits(static_cast<int>(i) + 1) + "=" + renaming[i].second);
  }

  const auto previous = previousRunPairs();
  lines.push_back("[ZENSOU1]");
  lines.push_back("Count=" + std::to_string(previous.size()));
  for (std::size_t i = 0; i < previous.size(); ++i) {
    // Kon takes the this-run name and Zen the previous-run alias, again joined by their common
    // number.
    lines.push_back("Kon" + twoDigits(static_cast<int>(i) + 1) + "=" + previous[i].first);
    lines.push_back("Zen" + twoDigits(static_cast<int>(i) + 1) + "=" + previous[i].second);
  }

  // The one place where the facts passed in reach the catalog, as the year list and the month
  // bounds.
  const auto items = catalogItems(facts);
  lines.push_back("[JOUKEN]");
  lines.push_back("Count=" + std::to_string(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CatalogItem& item = items[i];
    // Item headers count from zero, unlike the other numbered entries: the first is [J000], and
    // the last is one below Count.
    lines.push_back("[J" + threeDigits(static_cast<int>(i)) + "]");
    lines.push_back("Group=" + item.group);
    lines.push_back("Name=" + item.name);
    lines.push_back("Key=" + item.key);
    lines.push_back("Type=" + std::to_string(item.type));
    // An item without a value list still gets its bare "Data=" line, so each item is a block of
    // eight lines.
    lines.push_back("Data=" + item.data);
    lines.push_back("Range=" + item.range);
    lines.push_back("Msg=" + item.msg);
  }
  return lines;
}

// The lines are UTF-8 up to this point, so item names, labels and messages should keep to
// characters that code page 932 has.
void writeCatalog(const std::string& path, const CatalogFacts& facts) { writeCp932Lines(path, catalogLines(facts)); }

}  // namespace kv::racegen
