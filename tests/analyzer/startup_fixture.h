/*
 * Builds a complete app folder in a temporary directory and runs the real start-up on it. SetUp()
 * writes the catalog, VELK.INI, a race database and the initial store, but not the store itself,
 * so the first start of a test has to create it. A test may rewrite or remove these files before
 * it calls runStartup(), then looks at the result, the scripted UI, the error log and the files
 * left behind. The two environment variables point the program at the temporary folders, and
 * dumpStore() turns a store into text so that two states can be compared for equality.
 */
#pragma once
// Start-up on a real app folder, as the start-up tests share it: catalog,
// initial store, VELK.INI and a race database, all written by the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "analyzer/core/startup/startup.h"
#include "common/db/access_layer.h"
#include "common/log/error_logger.h"
#include "common/store/store_tables.h"
#include "common/text/cp932.h"
#include "common/ui/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer::test {

using kv::test::ScopedEnv;
using kv::test::TempDir;

// Every table of a store with its columns and rows, as one comparable text.
inline std::string dumpStore(const std::string& path) {
  auto db = db::Connection::open(path);
  std::string out;
  // The SQL of tables and indexes goes into the dump too, so a changed definition shows even when
  // the rows are the same.
  auto tables = db->openSnapshot(
      "SELECT name, sql FROM sqlite_master WHERE type IN ('table','index') ORDER BY name");
  std::vector<std::string> names;
  for (; !tables->eof(); tables->MoveNext()) {
    out += tables->text("sql") + "\n";
    // Indexes have no rows of their own to read; only names from a CREATE TABLE statement go on to
    // the second loop.
    if (tables->text("sql").rfind("CREATE TABLE", 0) == 0) names.push_back(tables->text("name"));
  }
  tables.reset();
  for (const auto& name : names) {
    auto rows = db->openSnapshot("SELECT * FROM [" + name + "] ORDER BY 1, 2");
    std::vector<std::string> lines;
    for (; !rows->eof(); rows->MoveNext()) {
      std::string line = name + ":";
      for (int i = 0; i < rows->fieldCount(); ++i) line += db::toText(rows->field(i)) + "|";
      lines.push_back(line);
    }
    // Rows that tie on their first two columns come back in no fixed order; sorting the finished
    // lines makes equal contents give equal text.
    std::sort(lines.begin(), lines.end());
    for (auto& l : lines) out += l + "\n";
  }
  return out;
}

inline std::vector<std::string> columnsOf(db::Connection& db, const std::string& table) { return db.columnNames(table); }

inline bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

class StartupTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of declaration: the folders need dir, the environment
  // variables need the folders, and store needs app. Keep this order.
  TempDir dir;
  std::string app = dir.folder("app");
  std::string windir = dir.folder("win");
  std::string races = dir.folder("races");
  ScopedEnv appEnv{"KV_APPDIR", app};
  ScopedEnv winEnv{"KV_WINDIR", windir};
  ScriptedUi ui;
  std::string store = app + "/KVAnalyze.mdb";
  // How long start-up waits for another program's lock on the store.
  std::chrono::milliseconds lockWait = Startup::kDefaultLockWait;

  void SetUp() override {
    // The logger is shared by the whole process, so entries of an earlier test would otherwise be
    // found by checks on the log.
    errorLogger().reset();
    errorLogger().LogFileName = dir.file("KV.log");
    writeCatalog("");
    writeVelkIni(races);
    writeRaceDatabase(races);
    writeInitialStore(app + "/KVAnalyze_init.mdb");
  }

  // `dbExtra` becomes one more line of the [DB] section, such as INIT=1; an empty text leaves a
  // blank line.
  void writeCatalog(const std::string& dbExtra) {
    writeCp932Lines(app + "/KVAnalyze.ini",
                    {"[DB]", "DbName=KVAnalyze.mdb", dbExtra, "[DataMDB]", "Count=2", "Link01=D番組データ",
                     "Link02=D成績データ", "[HensaMDB]", "Count=1", "Link01=偏差値データ"});
    // After the catalog the logger's settings come from VELK.INI again.
  }
  void writeVelkIni(const std::string& dbDir) {
    writeCp932Lines(windir + "/VELK.INI", {"[main]", "DBDir=" + dbDir, "[FILENAME]", "LOGDAT=" + dir.file("KV.log")});
  }
  // Keys are 0524110 plus the race number, which fills CHAR(8) for up to ten races. The number of
  // rows lets a test tell which folder the links point to.
  static void writeRaceDatabase(const std::string& folder, int races = 3) {
    auto db = db::Connection::create(folder + "/velk_data.mdb");
    db->Execute("CREATE TABLE D番組データ (レースキー CHAR(8), 年月日 CHAR(8))");
    db->Execute("CREATE TABLE D成績データ (競走成績キー CHAR(16), 着順 LONG)");
    for (int i = 0; i < races; ++i)
      db->Execute("INSERT INTO D番組データ VALUES ('0524110" + std::to_string(i) + "', '20241110')");
  }
  static void writeInitialStore(const std::string& path) {
    auto db = db::Connection::create(path);
    for (const auto& sql : store::initialStoreStatements()) db->Execute(sql);
  }

  // The caller owns `state`, so state.dbMain can still be queried after the Startup object is
  // gone. `mainShown` may be null; it is set only if Main() calls back to show the main window.
  StartupResult runStartup(AnalyzerState& state, bool* mainShown = nullptr) {
    Startup startup(state, ui, lockWait);
    return startup.Main([&] {
      if (mainShown) *mainShown = true;
    });
  }
  StartupResult runStartup() {
    AnalyzerState state;
    return runStartup(state);
  }

  bool sawLabel(const std::string& label) const {
    return contains(ui.progressLabels, label);
  }
};

}  // namespace kv::analyzer::test
