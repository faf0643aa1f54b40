#pragma once
// clsKVFavoGet with the real generator on a generated store (laid out once
// per suite by make_favoget_app.sh, copied fresh for every test): reading
// both tables back, changing the store behind the server's back, and a
// progress window whose events the test can act on (press 中止 before a
// given favorite).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QMetaObject>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "common/log/error_logger.h"
#include "favorites/server/cls_kv_favo_get.h"
#include "favorites/server/server_state.h"
#include "tests/support/temp_dir.h"

namespace kv::favoget::test {

// Every value of T本日のお気に入り and Tお気に入り該当馬, typed, in row order.
inline std::string dumpTables(const std::string& store) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "cannot open";
  for (const char* sql : {"SELECT * FROM T本日のお気に入り ORDER BY rowid", "SELECT * FROM Tお気に入り該当馬 ORDER BY rowid"}) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        out += std::to_string(sqlite3_column_type(statement, c)) + ":";
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(statement, c));
        out.append(text ? text : "", sqlite3_column_bytes(statement, c));
        out += '\t';
      }
      out += '\n';
    }
    sqlite3_finalize(statement);
    out += "--\n";
  }
  sqlite3_close(db);
  return out;
}

inline void execute(const std::string& store, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A favorite whose query cannot run, read after the ones that match.
inline const char* kFailingFavorite =
    "INSERT INTO お気に入り (名称, グループ名, ＷＨＥＲＥ文, 表示) "
    "VALUES ('E壊れた', '印', 'T競走馬データ.存在しない列=1', -1)";

// The generator wrote an error entry under its own name.
inline bool generatorErrorLogged() {
  for (const auto& entry : errorLogger().entries())
    if (!entry.notice && entry.procedure == "funFavoCreate") return true;
  return false;
}

// Passes everything to the window; before serving events ahead of its n-th
// favorite (1-based) it calls the test's hook.
using ProgressHook = std::function<void(int favorite, FrmKVFavoGet& window)>;

class HookedProgress : public favorites::ServerProgress {
 public:
  HookedProgress(FrmKVFavoGet& window, ProgressHook hook) : window_(window), hook_(std::move(hook)) {}
  void setLblMsg(const std::string& text) override { window_.setLblMsg(text); }
  void setLblFavoName(const std::string& text) override { window_.setLblFavoName(text); }
  void setLblRace(const std::string& text) override {
    ++racesShown;
    window_.setLblRace(text);
  }
  void doEvents() override {
    hook_(++served_, window_);
    window_.doEvents();
  }
  bool cancelled() const override { return window_.cancelled(); }
  int racesShown = 0;

 private:
  FrmKVFavoGet& window_;
  ProgressHook hook_;
  int served_ = 0;
};

// A run of the real generator whose progress goes through a HookedProgress
// (kept in progress for the test to look at).
inline clsKVFavoGet::RunFunction hookedRun(std::unique_ptr<HookedProgress>& progress, ProgressHook hook) {
  return [&progress, hook](const TrimmedCatalog& catalog, const favorites::ServerRunSettings& settings,
                           favorites::ServerProgress& window) {
    progress = std::make_unique<HookedProgress>(static_cast<FrmKVFavoGet&>(window), hook);
    return generatorRun()(catalog, settings, *progress);
  };
}

// Presses 中止 through the window's model so that the run finds it pressed
// before its n-th favorite: the press waits in the event queue like a click.
inline ProgressHook pressCancelBefore(int favorite) {
  return [favorite](int served, FrmKVFavoGet& window) {
    if (served == favorite)
      QMetaObject::invokeMethod(&window, [&window] { window.Command1_Click(); }, Qt::QueuedConnection);
  };
}

// The app folder and its pristine store; KV_APPDIR and KV_WINDIR name it.
class FavoGetStoreFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new kv::test::TempDir;
    const std::string command = std::string(KV_FAVOGET_TEST_DIR) + "/make_favoget_app.sh '" + folder_->path() +
                                "' '" + KV_ANALYZE_BIN + "' '" + KV_RACEGEN_BIN + "' '" + KV_INIT_STORE_FILE + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override {
    serverState() = ServerState{};
    errorLogger().reset();
    std::filesystem::copy_file(folder_->file("store.pristine"), store(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override { serverState() = ServerState{}; }

  static std::string store() { return folder_->file("app/KVAnalyze.mdb"); }

  static kv::test::TempDir* folder_;
  kv::test::ScopedEnv appDir_{"KV_APPDIR", folder_->file("app")};
  kv::test::ScopedEnv winDir_{"KV_WINDIR", folder_->file("win")};
};

inline kv::test::TempDir* FavoGetStoreFixture::folder_ = nullptr;

}  // namespace kv::favoget::test
