// An analysis over the data service's Access velk_data.mdb, linked through its
// mirror, gives the same result grids as the same analysis over a plain
// SQLite velk_data.mdb holding the same data. The SQLite file is written
// independently of the mirroring code, from mdb-export's CSV output of the
// fixture, so a value the mirror gets wrong shows as a differing cell.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/catalog/catalog.h"
#include "common/db/access_layer.h"
#include "common/db/connection.h"
#include "common/log/error_logger.h"
#include "common/ui/scripted_ui.h"
#include "tests/jet/jet_test_support.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer {
namespace {

constexpr const char* kFixture = "velk_data_jet4.mdb";
constexpr const char* kRaceTables[] = {"D番組データ", "D競走馬データ", "D成績データ", "D払戻情報データ"};
// mdb-export's mark for NULL (no value of the fixture is a lone '~').
constexpr const char* kNullMark = "~";

void addItem(Catalog& c, const std::string& name, const std::string& key, int type, const std::string& data,
             const std::string& range) {
  c.appendItem("レース", name, key, type, data, range);
}

// A small catalog over the columns the fixture's race tables have.
Catalog smallCatalog() {
  Catalog c;
  addItem(c, "芝ダ", "D番組データ.芝ダ", 0, "1:芝,2:ダート", "1");
  addItem(c, "距離", "D番組データ.距離", 2, "1000,3600", "3,1200,1600,2000");
  addItem(c, "馬番", "D競走馬データ.馬番", 3, "01,02,03", "0");
  addItem(c, "着順", "D成績データ.着順", 4, "1,18", "0");
  return c;
}

// ---- the independent SQLite copy, from mdb-export's CSV ----

struct CsvField {
  std::string text;
  bool quoted = false;
  bool null = false;
};

// One CSV line of mdb-export: text in double quotes ("" inside), numbers
// bare, NULL as kNullMark. The fixture's texts hold no line breaks.
std::vector<CsvField> splitCsvLine(const std::string& line) {
  std::vector<CsvField> fields;
  std::size_t i = 0;
  while (true) {
    CsvField field;
    if (i < line.size() && line[i] == '"') {
      field.quoted = true;
      for (++i; i < line.size(); ++i) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field.text += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          field.text += line[i];
        }
      }
    } else {
      const std::size_t end = line.find(',', i);
      field.text = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
      i = end == std::string::npos ? line.size() : end;
      field.null = field.text == kNullMark;
    }
    fields.push_back(field);
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  return fields;
}

std::vector<std::string> mdbExportLines(const std::string& source, const std::string& table) {
  const std::string command = "mdb-export -0 '" + std::string(kNullMark) + "' -D '%Y/%m/%d %H:%M:%S' '" + source +
                              "' '" + table + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::vector<std::string> lines;
  if (!pipe) return lines;
  std::string line;
  for (int ch; (ch = std::fgetc(pipe.get())) != EOF;) {
    if (ch == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(ch);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string sqlLiteral(const CsvField& field) {
  if (field.null) return "Null";
  if (!field.quoted) return field.text;  // a number
  std::string out = "'";
  for (char ch : field.text) out += ch == '\'' ? std::string("''") : std::string(1, ch);
  return out + "'";
}

// Writes the four race tables into a new SQLite database; false (with the
// reason in *why) when mdb-export gives nothing.
bool writeSqliteCopy(const std::string& source, const std::string& target, std::string* why) {
  auto db = db::Connection::create(target);
  db->BeginTrans();
  for (const char* table : kRaceTables) {
    const std::vector<std::string> lines = mdbExportLines(source, table);
    if (lines.empty()) {
      *why = "mdb-export gave no output for " + std::string(table) +
             " (the mdbtools command-line programs are needed for this comparison)";
      return false;
    }
    std::string create = "CREATE TABLE " + std::string(table) + " (";
    const std::vector<CsvField> header = splitCsvLine(lines[0]);
    for (std::size_t c = 0; c < header.size(); ++c) create += (c ? ", " : "") + header[c].text;
    db->Execute(create + ")");
    for (std::size_t r = 1; r < lines.size(); ++r) {
      std::string insert = "INSERT INTO " + std::string(table) + " VALUES (";
      const std::vector<CsvField> fields = splitCsvLine(lines[r]);
      for (std::size_t c = 0; c < fields.size(); ++c) insert += (c ? "," : "") + sqlLiteral(fields[c]);
      db->Execute(insert + ")");
    }
  }
  // mdb-export prints an empty text like NULL; these are the fixture's
  // empty (not NULL) texts in the tables read here.
  db->Execute("UPDATE D成績データ SET 異常区分 = '' WHERE 競走成績キー = '2010102220241117'");
  db->Execute("UPDATE D払戻情報データ SET 単勝馬番３ = '' WHERE レースキー = '05241101'");
  db->Execute("UPDATE D番組データ SET レース名 = '' WHERE レースキー = '06241101'");
  db->CommitTrans();
  return true;
}

// ---- a store linking the race tables of one velk_data.mdb ----

struct LinkedStore {
  AnalyzerState state;
  AnalysisWindowModel window;
  ScriptedUi ui;
};

void makeStore(LinkedStore& s, const std::string& storePath, const std::string& velkData) {
  {
    auto created = db::DBOpc(storePath);
    ASSERT_TRUE(created) << "store " << storePath;
    created->Execute("CREATE TABLE 分析結果表示設定 (項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,PRIMARY KEY(項目名 ))");
    created->Execute(
        "CREATE TABLE 一覧表示設定 (設定名 CHAR(50) , 項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,"
        "PRIMARY KEY( 設定名,項目名 ))");
  }
  for (const char* table : kRaceTables) db::TBLink(storePath, velkData, table);
  s.state.catalog = smallCatalog();
  s.state.dbMain = db::DBOpn(storePath, true);
  ASSERT_TRUE(s.state.dbMain) << "store " << storePath;
  s.window.vaSpread3.setColumnCount(cond::kColumnCount);
  s.window.vaSpread3.setRowCount(1);
}

// A condition every run of the fixture meets (an extended condition row,
// followed by the list's empty input row).
void addEveryRunCondition(AnalysisWindowModel& window) {
  window.vaSpread3.setRowCount(2);
  window.vaSpread3.setText(cond::kColName, 1, cond::kExtendedName);
  window.vaSpread3.setText(cond::kColValue, 1, "D番組データ.距離 >= 1000");
  window.vaSpread3.setText(cond::kColTargetIndex, 1, "0");
}

std::string cellByTitle(const Grid& grid, const std::string& title, long row) {
  for (long c = 1; c <= grid.columnCount(); ++c)
    if (grid.title(c) == title) return grid.text(c, row);
  return "<no column " + title + ">";
}

// Every cell of two grids, titles included.
void expectSameGrid(const Grid& jet, const Grid& sqlite, const char* name) {
  ASSERT_EQ(jet.rowCount(), sqlite.rowCount()) << name;
  ASSERT_EQ(jet.columnCount(), sqlite.columnCount()) << name;
  for (long r = 0; r <= jet.rowCount(); ++r)
    for (long c = 0; c <= jet.columnCount(); ++c)
      EXPECT_EQ(jet.text(c, r), sqlite.text(c, r)) << name << " row " << r << " column " << c << " ("
                                                    << jet.title(c) << ")";
}

class JetAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errorLogger().reset();
    fixture_ = test::jetFixture(kFixture);
    if (fixture_.empty()) GTEST_SKIP() << test::missingFixtureMessage(kFixture);
    const std::string jetRaces = dir_.folder("jet-races");
    test::copyFixture(fixture_, jetRaces, "velk_data.mdb");
    const std::string sqliteRaces = dir_.folder("sqlite-races");
    std::string why;
    if (!writeSqliteCopy(fixture_, sqliteRaces + "/velk_data.mdb", &why)) GTEST_SKIP() << why;
    makeStore(jet_, dir_.folder("jet-app") + "/KVAnalyze.mdb", jetRaces + "/velk_data.mdb");
    makeStore(sqlite_, dir_.folder("sqlite-app") + "/KVAnalyze.mdb", sqliteRaces + "/velk_data.mdb");
  }
  void TearDown() override { errorLogger().reset(); }

  // Runs the same window on both stores; true when both wrote results.
  void analyseBoth(const std::function<void(AnalysisWindowModel&)>& setUpWindow) {
    setUpWindow(jet_.window);
    setUpWindow(sqlite_.window);
    ASSERT_TRUE(subBunseki(jet_.state, jet_.window, jet_.ui)) << "Jet-linked analysis";
    ASSERT_TRUE(subBunseki(sqlite_.state, sqlite_.window, sqlite_.ui)) << "SQLite analysis";
    EXPECT_TRUE(errorLogger().entries().empty()) << errorLogger().entries().front().procedure;
    EXPECT_EQ(jet_.ui.messageTexts(), sqlite_.ui.messageTexts());
  }

  test::TempDir dir_;
  std::string fixture_;
  LinkedStore jet_;
  LinkedStore sqlite_;
};

TEST_F(JetAnalysisTest, EveryRunConditionGivesTheSameGrids) {
  analyseBoth(addEveryRunCondition);
  const Grid& result = jet_.window.vaSpread2;
  ASSERT_EQ(result.rowCount(), 1);
  // 19 runs less the scratched one; four winners with the dead heat; the
  // dead heat pays 410 and 680, the other races 320 and 960.
  EXPECT_EQ(cellByTitle(result, "総件数", 1), "18");
  EXPECT_EQ(cellByTitle(result, "１着件数", 1), "4");
  EXPECT_EQ(cellByTitle(result, "単配当合計", 1), "2370");
  EXPECT_EQ(cellByTitle(result, "単最高配当", 1), "960");
  EXPECT_EQ(cellByTitle(result, "レース件数", 1), "3");
  EXPECT_EQ(cellByTitle(result, "平均頭数", 1), "6.0");
  EXPECT_EQ(jet_.window.vaSpread4.rowCount(), 18) << "the scratched runner is not listed";
  expectSameGrid(jet_.window.vaSpread2, sqlite_.window.vaSpread2, "vaSpread2");
  expectSameGrid(jet_.window.vaSpread4, sqlite_.window.vaSpread4, "vaSpread4");
  expectSameGrid(jet_.window.vaSpread5, sqlite_.window.vaSpread5, "vaSpread5");
  expectSameGrid(jet_.window.vaSpread6, sqlite_.window.vaSpread6, "vaSpread6");
}

TEST_F(JetAnalysisTest, OneKeyGivesTheSameGrids) {
  analyseBoth([](AnalysisWindowModel& window) {
    addEveryRunCondition(window);
    window.txtKomoku[0] = "芝ダ";
  });
  const Grid& result = jet_.window.vaSpread2;
  ASSERT_EQ(result.rowCount(), 2);
  EXPECT_EQ(result.text(1, 1), "芝");
  EXPECT_EQ(result.text(1, 2), "ダート");
  // Turf: races 05241101 (dead heat, 8 runs) and 06241101 (5 runs).
  EXPECT_EQ(cellByTitle(result, "総件数", 1), "13");
  EXPECT_EQ(cellByTitle(result, "１着件数", 1), "3");
  EXPECT_EQ(cellByTitle(result, "単配当合計", 1), "2050");
  // Dirt: race 05241102 without its scratched runner.
  EXPECT_EQ(cellByTitle(result, "総件数", 2), "5");
  EXPECT_EQ(cellByTitle(result, "１着件数", 2), "1");
  expectSameGrid(jet_.window.vaSpread2, sqlite_.window.vaSpread2, "vaSpread2");
  expectSameGrid(jet_.window.vaSpread4, sqlite_.window.vaSpread4, "vaSpread4");
}

}  // namespace
}  // namespace kv::analyzer
