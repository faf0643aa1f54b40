/*
 * Describes each table as data and turns the description into SQL. The factory functions fill a
 * TableDef in field order: name, columns, primary key, secondary indexes and, where needed,
 * keyAfterLoad. SqliteFile::addTable() runs createStatement() and prepares insertStatement(), and
 * finish() runs indexStatements() once the rows are in. The order of the columns is also the order
 * in which values are bound, so moving or adding one has to be matched where the rows are filled.
 */
#include "tools/kvracegen/table_schemas.h"

namespace kv::racegen {

namespace {

std::string joined(const std::vector<std::string>& names, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) text += (i ? separator : "") + names[i];
  return text;
}

// SQLite keeps the declared size as part of the type but does not enforce it; a longer text is
// stored whole.
std::string text(int size) { return "CHAR(" + std::to_string(size) + ")"; }

}  // namespace

std::string fullWidthDigit(int n) {
  static const char* digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  // n indexes the array directly, so it has to be a single digit.
  return digits[n];
}

std::string TableDef::createStatement() const {
  std::string sql = "CREATE TABLE " + name + " (";
  for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + columns[i].name + " " + columns[i].type;
  // A key is declared either here or in indexStatements(), never in both; keyAfterLoad decides
  // which.
  if (!primaryKey.empty() && !keyAfterLoad)
    sql += ", CONSTRAINT PrimaryKey PRIMARY KEY (" + joined(primaryKey, ", ") + ")";
  return sql + ")";
}

std::vector<std::string> TableDef::indexStatements() const {
  std::vector<std::string> statements;
  // Duplicate keys in such a table are not noticed by insert(); they surface when this index is
  // created in finish().
  if (!primaryKey.empty() && keyAfterLoad)
    statements.push_back("CREATE UNIQUE INDEX " + name + "_PrimaryKey ON " + name + " (" + joined(primaryKey, ", ") + ")");
  for (const auto& index : indexes) {
    // Index names are shared by the whole database, so the table name leads: several tables index
    // レースキー, and without it their names would collide.
    statements.push_back(std::string(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + name + "_" +
                         joined(index.columns, "_") + " ON " + name + " (" + joined(index.columns, ", ") + ")");
  }
  return statements;
}

// Names no columns, so each row needs a value for every one in definition order; three columns
// give VALUES (?,?,?).
std::string TableDef::insertStatement() const {
  std::string sql = "INSERT INTO " + name + " VALUES (";
  for (std::size_t i = 0; i < columns.size(); ++i) sql += i ? ",?" : "?";
  return sql + ")";
}

int TableDef::columnIndex(const std::string& column) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name == column) return static_cast<int>(i);
  return -1;
}

TableDef raceTable(const std::string& prefix) {
  return {prefix + "番組データ",
          {{"レースキー", text(8)},
           {"年月日", text(8)},
           {"場コード", text(2)},
           {"開催回", "SHORT"},
           {"開催日目", "SHORT"},
           {"レース番号", text(2)},
           {"発走時刻", "DATETIME"},
           {"距離", "LONG"},
           {"芝ダ", text(1)},
           {"馬場状態", text(1)},
           {"天候", text(1)},
           {"条件", text(2)},
           {"年齢条件", text(2)},
           {"グレード", text(1)},
           {"レース名", text(50)},
           {"頭数", "LONG"}},
          {"レースキー"},
          {{{"年月日"}, false}}};
}

TableDef runnerTable(const std::string& prefix) {
  // Held in a variable because the past-run columns are appended below: 33 columns here and 10
  // more make 43. SINGLE has numeric affinity in SQLite, so a whole number bound as real, such as
  // 55.0, is stored as the integer 55.
  TableDef t{prefix + "競走馬データ",
             {{"レースキー", text(8)},
              {"馬番", text(2)},
              {"枠番", text(1)},
              {"競走成績キー", text(16)},
              {"血統登録番号", text(8)},
              {"馬名", text(18)},
              {"性別", text(1)},
              {"馬齢", "SHORT"},
              {"斤量", "SINGLE"},
              {"騎手コード", text(5)},
              {"騎手名", text(12)},
              {"調教師コード", text(5)},
              {"調教師名", text(12)},
              {"所属", text(1)},
              {"馬体重", "SHORT"},
              {"馬体重増減", "SHORT"},
              {"ローテーション", "LONG"},
              {"脚質", text(1)},
              {"総合印", text(1)},
              {"情報印", text(1)},
              {"騎手印", text(1)},
              {"激走印", text(1)},
              {"ＱＰＴ印", text(1)},
              {"基準オッズ", "SINGLE"},
              {"基準人気順位", "SHORT"},
              {"情報指数", "SINGLE"},
              {"ＱＰＴ指数", "SINGLE"},
              {"ＱＰＴ最大差", "SINGLE"},
              {"ゴール順位", "SHORT"},
              {"ゴール差", "SINGLE"},
              {"騎手期待単勝率", "SINGLE"},
              {"騎手期待連対率", "SINGLE"},
              {"騎手期待3着内率", "SINGLE"}},
             {"レースキー", "馬番"},
             {{{"競走成績キー"}, true}, {{"血統登録番号"}, false}, {{"騎手コード"}, false}}};
  // Five pairs, as many as Horse::recent holds at most. Result key and race key alternate for each
  // run, starting with 前走１競走成績キー and 前走１レースキー.
  for (int n = 1; n <= 5; ++n) {
    t.columns.push_back({"前走" + fullWidthDigit(n) + "競走成績キー", text(16)});
    t.columns.push_back({"前走" + fullWidthDigit(n) + "レースキー", text(8)});
  }
  return t;
}

// The key is per runner, while レースキー repeats for every runner of a race, so its index is not
// unique.
TableDef resultTable(const std::string& prefix) {
  return {prefix + "成績データ",
          {{"競走成績キー", text(16)},
           {"レースキー", text(8)},
           {"馬番", text(2)},
           {"着順", "SHORT"},
           {"異常区分", text(1)},
           {"走破タイム", "SINGLE"},
           {"着差", "SINGLE"},
           {"上がり３Ｆ", "LONG"},
           {"４角順位", "SHORT"},
           {"確定単勝オッズ", "DOUBLE"},
           {"確定複勝オッズ", "DOUBLE"},
           {"確定単勝人気順位", "SHORT"},
           {"騎手コード", text(5)},
           {"騎手名", text(12)}},
          {"競走成績キー"},
          {{{"レースキー"}, false}},
          true};
}

TableDef payoutTable(const std::string& prefix) {
  TableDef t{prefix + "払戻情報データ", {{"レースキー", text(8)}}, {"レースキー"}, {}};
  // Adds all combination columns of a bet before its payout columns: for 単勝, 単勝馬番１ to ３ and then
  // 単勝払戻１ to ３. The slots are numbered with one digit, so a bet can have at most nine.
  auto bet = [&](const std::string& combination, const std::string& payout, int slots, int width) {
    for (int n = 1; n <= slots; ++n) t.columns.push_back({combination + fullWidthDigit(n), text(width)});
    for (int n = 1; n <= slots; ++n) t.columns.push_back({payout + fullWidthDigit(n), "LONG"});
  };
  // Widths follow the parts of a combination: two characters per horse number, so 2, 4 or 6 for
  // one, two or three horses, while 枠連 fits two one-character frame numbers into 2. The 30 slots
  // give 60 columns, 61 with the race key.
  bet("単勝馬番", "単勝払戻", 3, 2);
  bet("複勝馬番", "複勝払戻", 5, 2);
  bet("枠連組合せ", "枠連払戻", 3, 2);
  bet("馬連組合せ", "馬連払戻", 3, 4);
  bet("ワイド組合せ", "ワイド払戻", 7, 4);
  bet("馬単組合せ", "馬単払戻", 6, 4);
  bet("３連複組合せ", "３連複払戻", 3, 6);
  return t;
}

// Uses the same 16-character key as the result table, so the two can be joined runner by runner.
TableDef lateInfoTable(const std::string& prefix) {
  return {prefix + "直前情報データ",
          {{"競走成績キー", text(16)},
           {"レースキー", text(8)},
           {"馬番", text(2)},
           {"直前オッズ印", text(1)},
           {"直前オッズ指数", "SINGLE"},
           {"直前パドック印", text(1)},
           {"直前パドック指数", "SINGLE"},
           {"直前馬具変更情報", text(2)}},
          {"競走成績キー"},
          {{{"レースキー"}, false}},
          true};
}

// The code tables take no prefix, as past and today's races share them. The empty last list means
// that no secondary index is built.
TableDef courseMasterTable() {
  return {"場マスタ",
          {{"場コード", text(2)}, {"場名", text(4)}, {"正式名称", text(20)}, {"地区", text(8)}},
          {"場コード"},
          {}};
}

// The name index is not unique, so two jockeys may carry the same name; the code tells them apart.
TableDef jockeyMasterTable() {
  return {"騎手マスタ",
          {{"騎手コード", text(5)},
           {"騎手名", text(12)},
           {"所属", text(4)},
           {"生年月日", text(8)},
           {"免許取得年", text(4)},
           {"登録", text(4)},
           {"抹消年月日", text(8)}},
          {"騎手コード"},
          {{{"騎手名"}, false}}};
}

TableDef trainerMasterTable() {
  return {"調教師マスタ",
          {{"調教師コード", text(5)},
           {"調教師名", text(12)},
           {"所属", text(4)},
           {"免許取得年", text(4)},
           {"登録", text(4)},
           {"抹消年月日", text(8)}},
          {"調教師コード"},
          {{{"調教師名"}, false}}};
}

TableDef classMasterTable() {
  return {"条件マスタ", {{"条件コード", text(2)}, {"条件名", text(20)}}, {"条件コード"}, {}};
}

// The key matches 血統登録番号 in the runner tables. Sire and dam sire are stored with both code and
// name, so a query can show them without joining the stallion table; the two code indexes serve
// searches for a stallion's offspring.
TableDef pedigreeTable() {
  return {"血統データ",
          {{"血統登録番号", text(8)},
           {"馬名", text(18)},
           {"性別", text(1)},
           {"生年月日", text(8)},
           {"毛色", text(2)},
           {"父馬コード", text(5)},
           {"父馬名", text(18)},
           {"父系統", text(30)},
           {"母馬名", text(18)},
           {"母父馬コード", text(5)},
           {"母父馬名", text(18)},
           {"産地", text(10)}},
          {"血統登録番号"},
          {{{"馬名"}, false}, {{"父馬コード"}, false}, {{"母父馬コード"}, false}}};
}

// The five-character key holds the codes that StallionBook numbers from 10001.
TableDef stallionTable() {
  return {"種牡馬マスタ",
          {{"種牡馬コード", text(5)}, {"種牡馬名", text(18)}, {"系統", text(30)}, {"生年", text(4)}, {"産駒数", "LONG"}},
          {"種牡馬コード"},
          {{{"種牡馬名"}, false}}};
}

// Repeats the race key and the registration number beside the result key, so that a whole race or
// one horse's career can be read through an index without a join.
TableDef deviationTable() {
  return {"偏差値データ",
          {{"競走成績キー", text(16)},
           {"レースキー", text(8)},
           {"馬番", text(2)},
           {"血統登録番号", text(8)},
           {"タイム偏差値", "SINGLE"},
           {"上がり偏差値", "SINGLE"},
           {"平均偏差値", "SINGLE"},
           {"最高偏差値", "SINGLE"}},
          {"競走成績キー"},
          {{{"レースキー"}, false}, {{"血統登録番号"}, false}},
          true};
}

}  // namespace kv::racegen
