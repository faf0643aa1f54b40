#pragma once
// Small race data written once per test process by the generator itself
// (one season, four races a course and day, a fixed seed), shared by the
// tests that read it, and a minimal reader for its SQLite files.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/kvracegen/generator_options.h"
#include "tools/kvracegen/race_data_generator.h"

namespace kv::racegen::test {

inline GeneratorOptions smallOptions(const std::string& out) {
  GeneratorOptions options;
  options.years = 1;
  options.racesPerDay = 4;
  options.seed = 11;
  options.outDir = out;
  return options;
}

// The folder: the one named by KVRACEGEN_TEST_DATA (written by the test
// run's setup with the same options), else generated on first use into a
// temporary folder removed when the process ends.
class GeneratedFolder {
 public:
  static const GeneratedFolder& get() {
    static GeneratedFolder folder;
    return folder;
  }
  std::string file(const char* name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  GeneratedFolder() {
    const char* given = std::getenv("KVRACEGEN_TEST_DATA");
    if (given && std::filesystem::exists(std::string(given) + "/" + kCatalogFile)) {
      path_ = given;
    } else {
      path_ = dir_.path();
      generateRaceData(smallOptions(path_));
    }
  }
  kv::test::TempDir dir_;
  std::string path_;
};

// Read-only access to one generated database.
class Sqlite {
 public:
  explicit Sqlite(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path);
  }
  ~Sqlite() { sqlite3_close(db_); }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  // Every row as texts ("" for Null); throws with SQLite's message on an error.
  std::vector<std::vector<std::string>> rows(const std::string& sql) const {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
    std::vector<std::vector<std::string>> out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const unsigned char* text = sqlite3_column_text(st, i);
        row.push_back(text ? reinterpret_cast<const char*>(text) : "");
      }
      out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + sql);
    return out;
  }
  std::string scalar(const std::string& sql) const {
    auto r = rows(sql);
    return r.empty() || r[0].empty() ? "" : r[0][0];
  }
  long long number(const std::string& sql) const { return std::stoll(scalar(sql)); }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace kv::racegen::test
