#pragma once
// The app folder the viewer's window tests start KVFavorites on: one year of
// generated races (four a day), the store made by KVAnalyze --init, and
// three favorites stored with their WHERE texts in today's table names. A
// pristine copy of the store lets each test begin from the same state.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "common/db/connection.h"
#include "tests/support/app_folder.h"
#include "tests/support/temp_dir.h"

namespace kv::favorites::test {

class ViewerAppFolder {
 public:
  // Builds everything; failure() says what went wrong ("" when nothing).
  ViewerAppFolder();

  const std::string& failure() const { return failure_; }
  const std::string& app() const { return folder_.app; }
  std::string store() const { return folder_.app + "/KVAnalyze.mdb"; }
  const std::string& work() const { return folder_.work; }

  // Back to the store as it was after set-up (no today's favorites yet).
  void restore() const;

  // Rows of a query on the store, each "a|b|c".
  std::vector<std::string> rows(const std::string& sql) const;
  void execute(const std::string& sql) const;

  // KVFavorites run as a program on this folder.
  kv::test::ProgramRun runViewer(const std::string& args) const;

 private:
  kv::test::TempDir dir_;
  kv::test::AppFolder folder_{dir_};
  std::unique_ptr<kv::test::ScopedEnv> appEnv_, winEnv_;
  std::string failure_;
};

}  // namespace kv::favorites::test
