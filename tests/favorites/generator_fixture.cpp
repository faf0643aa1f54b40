/*
 * Builds a small race store in a temporary directory for the generator tests and reads back what a
 * run left there. The constructor creates the tables and a hand-filled catalog, the add methods
 * insert races, payouts and favorites as SQL text, and dump and rows turn results into strings to
 * compare. The viewer's runs use the open connection, while the server's get only the catalog and
 * find the same store through its path.
 */
#include "tests/favorites/generator_fixture.h"

#include "common/db/raw_sql.h"
#include "common/store/store_tables.h"

namespace kv::favorites::test {
namespace {

// Index 0 is １, so loop counter n names slot n + 1 in the payout columns.
const char* kFullDigits[] = {"１", "２", "３", "４", "５"};

// Doubles single quotes, so O'Brien becomes 'O''Brien'. Going byte by byte is fine for UTF-8,
// where no byte of a multi-byte character equals a quote.
std::string q(const std::string& text) {
  std::string out = "'";
  for (char ch : text) out += ch == '\'' ? std::string("''") : std::string(1, ch);
  return out + "'";
}

// A runner without a previous run needs Null here, which equals no key in the catalog's join to
// 過去成績_1.
std::string nullable(const std::string& text) { return text.empty() ? "Null" : q(text); }

}  // namespace

GeneratorFixture::GeneratorFixture() : storePath(dir.file("KVAnalyze.mdb")) {
  // The logger is shared by the whole process, so entries of an earlier test would otherwise show
  // up in this one.
  errorLogger().reset();
  viewer.store = db::Connection::create(storePath);
  db::Connection& c = *viewer.store;
  // The fixture's own writes need no durability.
  db::executeRaw(c.handle(), "PRAGMA synchronous = OFF");
  for (const char* p : {"T", "D"}) {
    const std::string t = p;
    c.Execute("CREATE TABLE " + t + "番組データ (レースキー CHAR(8) PRIMARY KEY, 年月日 CHAR(8), 距離 LONG)");
    c.Execute("CREATE TABLE " + t + "競走馬データ (レースキー CHAR(8), 馬番 CHAR(2), 競走成績キー CHAR(16), "
              "血統登録番号 CHAR(8), 馬名 CHAR(18), 総合印 CHAR(1), ＱＰＴ印 CHAR(1), 情報印 CHAR(1), 騎手印 CHAR(1), "
              "激走印 CHAR(1), 基準オッズ SINGLE, 基準人気順位 SHORT, 前走１競走成績キー CHAR(16))");
    c.Execute("CREATE TABLE " + t + "成績データ (競走成績キー CHAR(16), レースキー CHAR(8), 着順 SHORT)");
    // Gives 17 columns: the race key, three win pairs and five place pairs. addPayouts inserts
    // without a column list and depends on this order.
    std::string payouts = "CREATE TABLE " + t + "払戻情報データ (レースキー CHAR(8)";
    for (int n = 0; n < 3; ++n)
      payouts += std::string(", 単勝馬番") + kFullDigits[n] + " CHAR(2), 単勝払戻" + kFullDigits[n] + " LONG";
    for (int n = 0; n < 5; ++n)
      payouts += std::string(", 複勝馬番") + kFullDigits[n] + " CHAR(2), 複勝払戻" + kFullDigits[n] + " LONG";
    c.Execute(payouts + ")");
    c.Execute("CREATE TABLE " + t + "直前情報データ (競走成績キー CHAR(16), 直前オッズ指数 SINGLE, 直前パドック指数 SINGLE, "
              "直前馬具変更情報 CHAR(2))");
  }
  const std::string favoriteColumns =
      "名称 CHAR(50) PRIMARY KEY, グループ名 CHAR(50), 表示 BIT, 条件 MEMO, ＷＨＥＲＥ文 MEMO, 総件数 LONG, "
      "１着件数 LONG, ２着件数 LONG, ３着件数 LONG, 着外件数 LONG, 勝率 SINGLE, 連対率 SINGLE, 複勝率 SINGLE, "
      "単回収率 SINGLE, 複回収率 SINGLE, コメント MEMO, 作者名 CHAR(50)";
  c.Execute("CREATE TABLE お気に入り (" + favoriteColumns + ")");
  c.Execute("CREATE TABLE お気に入り直前なし (" + favoriteColumns + ", 直前省略有無 BIT)");
  // The match table and its index come from the store's own statements, so the tests run on the
  // real definitions.
  for (const std::string& statement : store::initialStoreStatements())
    if (statement.find("T本日のお気に入り") != std::string::npos) c.Execute(statement);
  c.Execute("CREATE TABLE Tお気に入り該当馬 (レースキー CHAR(8), 競走成績キー CHAR(16), お気に入り件数 LONG, "
            "お気に入り名称 CHAR(255))");

  catalog.strDBName = storePath;
  // Element 0 is a filler: entries count from 1, and the counts below leave it out. The same index
  // in both lists pairs a T table with its D form.
  catalog.strHenkanThis = {"", "T番組データ", "T競走馬データ", "T成績データ", "T払戻情報データ", "T直前情報データ"};
  catalog.strHenkanData = {"", "D番組データ", "D競走馬データ", "D成績データ", "D払戻情報データ", "D直前情報データ"};
  catalog.intHenkanCount = 5;
  catalog.strJoinTable = {"", "直前情報データ", "過去成績_1"};
  catalog.strJoinLink = {"", "LEFT JOIN D直前情報データ ON D競走馬データ.競走成績キー = D直前情報データ.競走成績キー",
                         "LEFT JOIN d成績データ AS 過去成績_1 ON D競走馬データ.前走１競走成績キー = 過去成績_1.競走成績キー"};
  catalog.intJoinCount = 2;
  viewer.catalog = catalog;
}

void GeneratorFixture::addRace(const std::string& prefix, const std::string& raceKey, const std::string& date,
                               const std::vector<FixtureRunner>& runners) {
  db::Connection& c = db();
  c.Execute("INSERT INTO " + prefix + "番組データ VALUES (" + q(raceKey) + ", " + q(date) + ", 1600)");
  // Popularity follows the order of the runners in the list, not their odds.
  int popularity = 0;
  for (const FixtureRunner& r : runners) {
    // Sixteen characters, as the column declares: race 05244811 and runner 01 give
    // H052448110100000.
    const std::string resultKey = "H" + raceKey + r.number + "00000";
    std::string previousKey;
    // The previous run goes into the D results whatever the prefix, because the catalog's join
    // looks there. The finish is inserted unquoted and must be a number.
    if (!r.previousFinish.empty()) {
      previousKey = "P" + raceKey + r.number + "00000";
      c.Execute("INSERT INTO D成績データ VALUES (" + q(previousKey) + ", 'X', " + r.previousFinish + ")");
    }
    c.Execute("INSERT INTO " + prefix + "競走馬データ VALUES (" + q(raceKey) + ", " + q(r.number) + ", " + q(resultKey) +
              ", " + q("B" + r.number) + ", " + q(r.name) + ", " + q(r.marks) + ", " + q(r.marks) + ", " + q(r.marks) +
              ", " + q(r.marks) + ", " + q(r.gekisou) + ", " + std::to_string(r.odds) + ", " +
              std::to_string(++popularity) + ", " + nullable(previousKey) + ")");
    if (!r.finish.empty())
      c.Execute("INSERT INTO " + prefix + "成績データ VALUES (" + q(resultKey) + ", " + q(raceKey) + ", " + r.finish + ")");
    // Each runner gets an odds index of 52.5, so a favorite asking for more than 50 matches them
    // all.
    c.Execute("INSERT INTO " + prefix + "直前情報データ VALUES (" + q(resultKey) + ", 52.5, 48, '01')");
  }
}

void GeneratorFixture::addPayouts(const std::string& prefix, const std::string& raceKey,
                                  const std::vector<std::pair<std::string, int>>& win,
                                  const std::vector<std::pair<std::string, int>>& place) {
  std::string values = q(raceKey);
  // Unused slots become Null, and entries past the third win or fifth place are dropped.
  for (std::size_t n = 0; n < 3; ++n)
    values += n < win.size() ? ", " + q(win[n].first) + ", " + std::to_string(win[n].second) : ", Null, Null";
  for (std::size_t n = 0; n < 5; ++n)
    values += n < place.size() ? ", " + q(place[n].first) + ", " + std::to_string(place[n].second) : ", Null, Null";
  db().Execute("INSERT INTO " + prefix + "払戻情報データ VALUES (" + values + ")");
}

void GeneratorFixture::addFavorite(const std::string& name, const std::string& where, const std::string& group,
                                   const std::string& comment, bool shown, const std::string& author) {
  // The figures are fixed, not computed from races; tests expect them unchanged in the generated
  // rows.
  db().Execute("INSERT INTO お気に入り (名称, グループ名, 表示, ＷＨＥＲＥ文, 総件数, １着件数, ２着件数, ３着件数, 着外件数, "
               "勝率, 連対率, 複勝率, 単回収率, 複回収率, コメント, 作者名) VALUES (" +
               q(name) + ", " + q(group) + ", " + (shown ? "True" : "False") + ", " + q(where) +
               ", 100, 20, 15, 10, 55, 20.5, 35, 45, 88.5, 92, " + q(comment) + ", " + q(author) + ")");
}

// The stored comment differs from what a no-late-information run writes, so a test can tell that
// it was replaced.
void GeneratorFixture::addNoLateInfoFavorite(const std::string& name, const std::string& where, bool omitted) {
  db().Execute("INSERT INTO お気に入り直前なし (名称, グループ名, 表示, ＷＨＥＲＥ文, 総件数, コメント, 直前省略有無) VALUES (" +
               q(name) + ", 'G', True, " + q(where) + ", 1, '元のコメント', " + (omitted ? "True" : "False") + ")");
}

// With the row id and storage type included, a row deleted and written again under another id
// differs, as does a number 1 (1:1) from a text 1 (3:1).
std::string GeneratorFixture::dump(const std::string& table) {
  db::Statement s = db().prepare("SELECT rowid, * FROM " + table + " ORDER BY rowid");
  std::string text;
  while (s.step()) {
    for (int i = 0; i < s.columnCount(); ++i)
      text += std::to_string(sqlite3_column_type(s.handle(), i)) + ":" + s.columnText(i) + "|";
    text += "\n";
  }
  return text;
}

// Lines come in the query's own order, so a test that compares sequences needs an ORDER BY.
std::vector<std::string> GeneratorFixture::rows(const std::string& sql) {
  std::vector<std::string> out;
  db::Statement s = db().prepare(sql);
  while (s.step()) {
    std::string line;
    for (int i = 0; i < s.columnCount(); ++i) line += (i ? "|" : "") + s.columnText(i);
    out.push_back(line);
  }
  return out;
}

}  // namespace kv::favorites::test
