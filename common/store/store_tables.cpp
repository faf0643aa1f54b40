/*
 * Holds the SQL text for the store's own tables and builds the longer parts from lists; nothing is
 * executed here. favoriteResultColumns is shared: initialStoreStatements writes its columns into
 * お気に入り直前なし, and callers get the same list with the engine's type names, so a change to it changes
 * the initial store as well. initialStoreTableNames repeats the table names by hand and has to
 * follow the statements.
 */
#include "common/store/store_tables.h"

namespace kv::store {

// The header's extern declaration gives these constants external linkage; a const at namespace
// scope would otherwise be private to this file.
const char* const kCreateColorSettings =
    "CREATE TABLE 色設定   (回収率値 LONG , 回収率色 LONG,勝率値 LONG,勝率色 LONG,連対率値 LONG,連対率色 LONG,"
    "複勝率値 LONG,複勝率色 LONG )";
// Values are matched by position, so they must follow the column order of kCreateColorSettings:
// 100 is 回収率値, and 8421631, or 0x8080FF, is 回収率色.
const char* const kInsertColorSettingsDefault =
    "INSERT INTO 色設定 VALUES (100 , 8421631,20,8453888,50,16744576,80,8454143 )";

const char* const kCreateResultDisplaySettings =
    "CREATE TABLE 分析結果表示設定   (項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,PRIMARY KEY(項目名 ))";

// The key is the pair, so one 項目名 can appear under several 設定名 but once in each.
const char* const kCreateListDisplaySettings =
    "CREATE TABLE 一覧表示設定   (設定名 CHAR(50) , 項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,"
    "PRIMARY KEY( 設定名,項目名 ))";

// The position in the list becomes 表示順: 総件数 gets 1 and the last name, 戻り均等最低単回収率, gets 26; サイズ is
// 10 throughout. The names go between single quotes unescaped, so none may contain one.
std::vector<std::string> resultDisplaySettingsDefaultRows() {
  static const char* const names[] = {
      "総件数",   "[１着件数]", "[２着件数]", "[３着件数]", "着外件数",
      "勝率",     "連対率",     "複勝率",     "単回収率",   "複回収率",
      "単平均配当", "単最高配当", "複平均配当", "複最高配当", "最高配当抜き単回収率",
      "最高配当抜き複回収率", "レース件数", "レース勝率", "レース連対率", "レース複勝率",
      "平均頭数", "最低勝率",   "最低連対率", "最低複勝率", "戻り均等単回収率",
      "戻り均等最低単回収率"};
  std::vector<std::string> rows;
  int order = 1;
  for (const char* name : names)
    rows.push_back(std::string("INSERT INTO 分析結果表示設定 VALUES ('") + name + "' , " +
                   std::to_string(order++) + ",10 )");
  return rows;
}

const std::vector<AddedColumn>& favoriteResultColumns() {
  static const char* const kSingle = "数値型 (単精度浮動小数点)";
  static const std::vector<AddedColumn> columns = {
      {"単平均配当", kSingle, "4", "SINGLE"},
      {"単最高配当", kSingle, "4", "SINGLE"},
      {"複平均配当", kSingle, "4", "SINGLE"},
      {"複最高配当", kSingle, "4", "SINGLE"},
      {"最高配当抜き単回収率", kSingle, "4", "SINGLE"},
      {"最高配当抜き複回収率", kSingle, "4", "SINGLE"},
      {"レース件数", "数値型 (長整数)", "4", "LONG"},
      {"レース勝率", kSingle, "4", "SINGLE"},
      {"レース連対率", kSingle, "4", "SINGLE"},
      {"レース複勝率", kSingle, "4", "SINGLE"},
      {"平均頭数", kSingle, "4", "SINGLE"},
      {"最低勝率", kSingle, "4", "SINGLE"},
      {"最低連対率", kSingle, "4", "SINGLE"},
      {"最低複勝率", kSingle, "4", "SINGLE"},
      {"戻り均等単回収率", kSingle, "4", "SINGLE"},
      {"戻り均等最低単回収率", kSingle, "4", "SINGLE"},
  };
  return columns;
}

namespace {

// The favorite columns every released store had.
const char* const kFavoriteBaseColumns =
    "名称 CHAR(50) NOT NULL, グループ名 CHAR(50), 条件 MEMO, ＷＨＥＲＥ文 MEMO, "
    "総件数 LONG DEFAULT 0, １着件数 LONG DEFAULT 0, ２着件数 LONG DEFAULT 0, ３着件数 LONG DEFAULT 0, "
    "着外件数 LONG DEFAULT 0, 勝率 SINGLE DEFAULT 0, 連対率 SINGLE DEFAULT 0, 複勝率 SINGLE DEFAULT 0, "
    "単回収率 SINGLE DEFAULT 0, 複回収率 SINGLE DEFAULT 0, コメント MEMO";

// Each definition starts with a comma, so the text can directly follow another column: ", 単平均配当
// SINGLE, 単最高配当 SINGLE". Unlike the base columns, these get no DEFAULT 0.
std::string favoriteResultColumnDefinitions() {
  std::string s;
  for (const auto& c : favoriteResultColumns())
    s += std::string(", ") + c.name + " " + c.sqlType;
  return s;
}

}  // namespace

// The statements must run in this order, since each CREATE INDEX names the table made by the
// statement before it.
std::vector<std::string> initialStoreStatements() {
  return {
      // The favorites as first shipped: 表示, the payout and race statistics,
      // 色, 登録日時 and 作者名 are added by start-up.
      std::string("CREATE TABLE お気に入り (") + kFavoriteBaseColumns + ", CONSTRAINT PK_お気に入り PRIMARY KEY (名称))",
      // The no-late-info copies were introduced later, with every favorite
      // column of that time but the author.
      std::string("CREATE TABLE お気に入り直前なし (") + kFavoriteBaseColumns + ", 表示 BIT" +
          favoriteResultColumnDefinitions() +
          ", 色 LONG, 登録日時 DATETIME, 直前省略有無 BIT, CONSTRAINT PK_お気に入り直前なし PRIMARY KEY (名称))",
      "CREATE TABLE T本日のお気に入り (年月日 CHAR(8), 開催場所 CHAR(4), Ｒ CHAR(2), レースキー CHAR(8), "
      "競走成績キー CHAR(16), 血統登録番号 CHAR(10), 馬番 CHAR(2), 馬名 CHAR(18), グループ名 CHAR(50), 名称 CHAR(50), "
      "総件数 LONG, １着件数 LONG, ２着件数 LONG, ３着件数 LONG, 着外件数 LONG, 勝率 SINGLE, 連対率 SINGLE, "
      "複勝率 SINGLE, 単回収率 SINGLE, 複回収率 SINGLE, コメント MEMO, 騎手印 CHAR(2), 情報印 CHAR(2), "
      "ＱＰＴ印 CHAR(2), 総合印 CHAR(2), 激走印 CHAR(2), 基準オッズ SINGLE, 基準人気順位 SHORT, "
      "直前オッズ指数 SINGLE, 直前パドック指数 SINGLE, 直前馬具変更情報 CHAR(10), 着順 CHAR(2), "
      "単勝払戻 LONG, 複勝払戻 LONG)",
      "CREATE INDEX IX_T本日のお気に入り_レースキー ON T本日のお気に入り (レースキー)",
      // The matching runners as first shipped, with 名称 where start-up later
      // puts お気に入り名称.
      "CREATE TABLE Tお気に入り該当馬 (レースキー CHAR(8), 競走成績キー CHAR(16), お気に入り件数 LONG, 名称 CHAR(255))",
      "CREATE INDEX IX_Tお気に入り該当馬_競走成績キー ON Tお気に入り該当馬 (競走成績キー)",
      "CREATE TABLE Sアドイン管理 (ソフトID CHAR(20), 名称 CHAR(50), パス CHAR(255), 起動オプション CHAR(255), "
      "買い目出力 CHAR(1))",
      "CREATE TABLE Sアドイン項目管理 (ソフトID CHAR(20), 区分 CHAR(1), MDB名 CHAR(255), テーブル名 CHAR(50), "
      "項目名 CHAR(50), 説明 CHAR(255))",
  };
}

// Six names for eight statements: the two CREATE INDEX statements add no table.
const std::vector<std::string>& initialStoreTableNames() {
  static const std::vector<std::string> names = {"お気に入り",       "お気に入り直前なし", "T本日のお気に入り",
                                                 "Tお気に入り該当馬", "Sアドイン管理",     "Sアドイン項目管理"};
  return names;
}

}  // namespace kv::store
