#pragma once
// The app folders the kill tests run the programs in. One template is laid
// out per test run: a generated year of races, a store with favorites (some
// analysed, more copied from them), the no-late-info table, today's
// favorites and the past mark statistics as earlier runs left them (each
// changed a little, so that a rewrite shows), an export file to import and
// up-to-date mirrors of the Jet fixtures. Each run gets a copy of it.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/kill/child_process.h"
#include "common/text/cp932.h"
#include "tests/kill/store_state.h"
#include "tests/support/temp_dir.h"

namespace kv::test {

enum class Program { Analyzer, Viewer, Server };

inline constexpr const char* kImportFile = "import.kva";
inline constexpr const char* kPastMarkTable = "過去の印別成績";
inline constexpr const char* kTodayMatches = "T本日のお気に入り";
inline constexpr const char* kTodayTally = "Tお気に入り該当馬";
// Placeholders in a scenario's arguments, replaced by the template's values.
inline constexpr const char* kPastDate = "{past date}";
inline constexpr const char* kTodayRaceKey = "{today's race key}";
inline constexpr const char* kConditionFile = "{condition file}";  // one of the favorites' condition files

// KVAnalyze --mirror with the Jet fixtures, read where they are (the
// command alone when they are missing).
std::vector<std::string> mirrorCommand();

// Each mirror under a cache folder with its fingerprint (every table), or
// what is wrong with it.
std::map<std::string, std::string> mirrorFingerprintsIn(const std::string& cacheFolder);

class KillFolderTemplate {
 public:
  KillFolderTemplate();

  bool ready() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }
  bool hasSessionBus() const;

  const Favorites& favorites() const { return favorites_; }
  // The fingerprint of one of the tables the commands replace, as the
  // template holds it (read once: the mark statistics are large).
  const std::string& fingerprint(const std::string& table) const { return fingerprints_.at(table); }
  std::string store() const { return dir_.file("app/KVAnalyze.mdb"); }
  std::map<std::string, std::string> mirrorFingerprints() const { return mirrorFingerprintsIn(dir_.file("cache")); }
  const TempDir& dir() const { return dir_; }
  std::string argument(const std::string& text) const;

 private:
  bool build();
  bool run(Program program, const std::vector<std::string>& args);
  bool addFavorites();
  bool writeImportFile();

  TempDir dir_;
  std::string failure_;
  Favorites favorites_;
  std::map<std::string, std::string> fingerprints_;
  std::string pastDate_, todayRaceKey_;
};

// The template of this test run, laid out at the first call.
const KillFolderTemplate& killTemplate();

class KillFolder {
 public:
  // A copy of the template; with compactsAtStart its catalog has no INIT=
  // line, so every start compacts the store.
  KillFolder(const KillFolderTemplate& from, bool compactsAtStart);

  std::string store() const { return dir_.file("app/KVAnalyze.mdb"); }
  std::string compactionWorkFile() const { return dir_.file("app/KVAnalyzeWK.MDB"); }
  // What the last program run printed.
  std::string output() const;

  // Starts the command, its output into the file `output` of the folder.
  std::unique_ptr<ChildProcess> start(Program program, const std::vector<std::string>& args,
                                      const std::string& output);
  std::string outputOf(const std::string& output) const { return readFileBytes(dir_.file(output)); }

  // Runs the command to its end; its exit code.
  int runToEnd(Program program, const std::vector<std::string>& args);
  // How long the work of the last runToEnd took: the whole program, or for
  // the server the call alone, once it was ready (killAfter's delay counts
  // from the same point).
  std::chrono::microseconds lastWorkTime() const { return lastWorkTime_; }
  // Starts the command and kills it after delay; false when it had ended
  // by itself before.
  bool killAfter(Program program, const std::vector<std::string>& args, std::chrono::microseconds delay);

  std::map<std::string, std::string> mirrorFingerprints() const { return mirrorFingerprintsIn(dir_.file("cache")); }

 private:
  std::chrono::microseconds lastWorkTime_{};

  Environment environment() const;
  std::vector<std::string> command(Program program, const std::vector<std::string>& args) const;
  // The server started and on the bus; nullptr when it did not get there.
  std::unique_ptr<ChildProcess> startServer();

  const KillFolderTemplate& from_;
  TempDir dir_;
};

}  // namespace kv::test
