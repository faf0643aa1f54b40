/*
 * Builds one template app folder by running the real programs on generated race data, then gives
 * each kill run its own copy of it. The template's build is one chain that stops at the first
 * failing step and leaves the reason in failure_, which callers must look at before they copy.
 * Fingerprints and favorites are read last, so they describe exactly the state every copy starts
 * from. In a copy, runToEnd measures how long the work takes and killAfter cuts the same work
 * short, both counting from the same starting point so that one's time can serve as the other's
 * delay.
 */
#include "tests/kill/kill_folder.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "common/db/connection.h"
#include "common/db/jet_mirror_format.h"
#include "common/text/cp932.h"
#include "tests/support/app_folder.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFavoritesAnalysed = 6;
constexpr int kCopiesOfEach = 4;      // further favorites copied from the analysed ones
constexpr int kImportCopies = 4;      // the export file holds every favorite this often, under new names
constexpr const char* kAuthor = "作者";

std::string programPath(Program program) {
  switch (program) {
    case Program::Analyzer: return KV_ANALYZE_BIN;
    case Program::Viewer: return KV_FAVORITES_BIN;
    default: return KV_FAVOGET_BIN;
  }
}

// Everything the programs need in the environment, for an app folder at root.
Environment environmentFor(const std::string& root) {
  // The cache lies under the same root, which is why mirrors are looked for in the folder's own
  // "cache" and one run cannot touch another's.
  return {{"KV_APPDIR", root + "/app"}, {"KV_WINDIR", root + "/win"}, {"XDG_CACHE_HOME", root + "/cache"},
          {"DISPLAY", ""},              {"WAYLAND_DISPLAY", ""}};
}

std::vector<std::string> gdbusCall(const std::string& destination, const std::string& path, const std::string& method,
                                   const std::vector<std::string>& args) {
  // gdbus takes the method's parameters as plain words after the options, so args must come last.
  // The timeout is in seconds and replaces gdbus's much shorter default, which a long generation
  // could exceed.
  std::vector<std::string> words{"call", "--session", "--timeout", "600", "-d", destination, "-o", path, "-m", method};
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

const std::vector<std::string> kServerCall =
    gdbusCall("KVFavoget.clsKVFavoGet", "/clsKVFavoGet", "KVFavoget._clsKVFavoGet.KVFavoGet",
              {"", "true", "", "0", "false"});

// One value of an SQLite file: the first column of the first row, or "".
std::string firstValue(const std::string& path, const std::string& sql) {
  auto db = db::Connection::open(path);
  auto rows = db->openSnapshot(sql);
  return rows->eof() ? std::string() : db::toText(rows->field(0));
}

}  // namespace

// Missing fixtures are left out one by one. With none present the result is the single word
// --mirror, so callers test for a size above 1 before they run it.
std::vector<std::string> mirrorCommand() {
  std::vector<std::string> words{"--mirror"};
  const fs::path folder = fs::path(KV_SHARED_DIR) / "fixtures" / "jet";
  for (const char* name : {"velk_data_jet4.mdb", "velk_this_jet4.mdb", "velk_code_jet3_cp932.mdb"})
    if (fs::exists(folder / name)) words.push_back((folder / name).string());
  return words;
}

KillFolderTemplate::KillFolderTemplate() {
  // A step that went through run() has already recorded its own message; the general one is only
  // for a failure that left none.
  if (!build() && failure_.empty()) failure_ = "the template folder could not be laid out";
}

bool KillFolderTemplate::hasSessionBus() const {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address && *address;
}

std::string KillFolderTemplate::argument(const std::string& text) const {
  if (text == kPastDate) return pastDate_;
  if (text == kTodayRaceKey) return todayRaceKey_;
  if (text == kConditionFile) return dir_.file("cond0.kvb");
  return text;
}

bool KillFolderTemplate::run(Program program, const std::vector<std::string>& args) {
  std::vector<std::string> words = args;
  // args must hold at least one word for the Analyzer, because front() is read here. The other
  // programs may be given none.
  if (program == Program::Analyzer && args.front() != "--mirror") words.insert(words.end(), {"--user", kAuthor});
  const std::string output = dir_.file("template.txt");
  const int code = runToEnd(programPath(program), words, environmentFor(dir_.path()), dir_.path(), output);
  if (code == 0) return true;
  failure_ = programPath(program) + " " + (args.empty() ? "" : args[0]) + " ended with " + std::to_string(code) +
             ": " + readFileBytes(output);
  return false;
}

bool KillFolderTemplate::addFavorites() {
  // 東京 and 中山 over six distance bands.
  for (int i = 0; i < kFavoritesAnalysed; ++i) {
    // The bands start 200 apart and are 400 wide, so neighbours overlap: i = 0 gives 1000 to 1400,
    // i = 1 gives 1200 to 1600, and i = 5 gives 2000 to 2400.
    const int from = 1000 + 200 * i;
    const std::string file = dir_.file("cond" + std::to_string(i) + ".kvb");
    writeFileBytes(file, utf8ToCp932("MODE, 0,,0\r\nJ000,0,0,0,0,1,1,0,0,0,0\r\nJ007," + std::to_string(from) + "," +
                                     std::to_string(from + 400) + "\r\n"));
    if (!run(Program::Analyzer, {"--favorite-add", file, "--name", "距離" + std::to_string(from)})) return false;
  }
  // The new variable hides the member function of the same name even in its own initializer, hence
  // this->.
  auto store = db::Connection::open(this->store());
  // A temporary table belongs to its connection, so all the copying has to go through this one.
  // Each round adds one more '+' to the names held here: 距離1000 is stored again as 距離1000+, then
  // 距離1000++, up to four. Names stay distinct, and 6 favorites become 6 + 4 * 6 = 30.
  store->Execute("CREATE TEMP TABLE copies AS SELECT * FROM お気に入り");
  for (int copy = 1; copy <= kCopiesOfEach; ++copy) {
    store->Execute("UPDATE copies SET 名称 = 名称 || '+'");
    store->Execute("INSERT INTO お気に入り SELECT * FROM copies");
  }
  // Statistics a recalculation rewrites, so that it shows.
  store->Execute("UPDATE お気に入り SET 総件数 = 総件数 + 1");
  return true;
}

bool KillFolderTemplate::writeImportFile() {
  // Runs after addFavorites, so the export includes the copied favorites too. Only lines starting
  // with "T000," are altered: "T000,X" turns into "T000,X_取込1" up to "T000,X_取込4", while the other
  // lines repeat as they are.
  if (!run(Program::Analyzer, {"--favorite-export", dir_.file("all.kva")})) return false;
  const std::vector<std::string> lines = readCp932Lines(dir_.file("all.kva"));
  std::string text;
  for (int copy = 1; copy <= kImportCopies; ++copy)
    for (const std::string& line : lines)
      text += (line.rfind("T000,", 0) == 0 ? line + "_取込" + std::to_string(copy) : line) + "\r\n";
  writeFileBytes(dir_.file(kImportFile), utf8ToCp932(text));
  return true;
}

// The order matters: the store needs the race data and the layout first, the export needs the
// favorites, and rows can be removed only after the programs have written them.
bool KillFolderTemplate::build() {
  AppFolder folder(dir_);
  if (!generateRaceData(KV_RACEGEN_BIN, folder.data, "--years 1 --seed 1")) {
    failure_ = "kvracegen failed";
    return false;
  }
  folder.layOut(KV_INIT_STORE_FILE);
  pastDate_ = firstValue(folder.data + "/velk_data.mdb", "SELECT max(年月日) FROM D番組データ");
  // Eight digits such as 20240105 become 2024/01/05. A value of another length, including the
  // empty one from a query without rows, is kept as it is.
  if (pastDate_.size() == 8) pastDate_ = pastDate_.substr(0, 4) + "/" + pastDate_.substr(4, 2) + "/" + pastDate_.substr(6);
  todayRaceKey_ = firstValue(folder.data + "/velk_this.mdb", "SELECT min(レースキー) FROM T番組データ");

  if (!addFavorites() || !run(Program::Analyzer, {"--choku-convert"}) || !writeImportFile()) return false;
  // Today's favorites and the past mark statistics as earlier runs left
  // them, each with rows missing, so that a new run differs from them.
  if (!run(Program::Viewer, {"--generate"}) || !run(Program::Analyzer, {"--mark-stats", "past"})) return false;
  {
    // The enclosing block ends this handle's life before the mirror run and the fingerprints below
    // open files. Of rowids 1 to 6, the first two statements keep 1, 3 and 5, and the third keeps
    // 1, 2, 4 and 5.
    auto store = db::Connection::open(this->store());
    store->Execute(std::string("DELETE FROM ") + kTodayMatches + " WHERE rowid % 2 = 0");
    store->Execute(std::string("DELETE FROM ") + kTodayTally + " WHERE rowid % 2 = 0");
    store->Execute(std::string("DELETE FROM ") + kPastMarkTable + " WHERE rowid % 3 = 0");
  }
  if (mirrorCommand().size() > 1 && !run(Program::Analyzer, mirrorCommand())) return false;

  for (const char* table : {kTodayMatches, kTodayTally, kPastMarkTable}) fingerprints_[table] = fingerprintOf(store(), table);
  // An unreadable table counts as no favorites, so the check below reports it. Favorites are keyed
  // by name, so two with the same name would also make the count fall short of 6 * (1 + 4) = 30.
  favorites_ = favoritesOf(store()).value_or(Favorites{});
  if (favorites_.size() != static_cast<std::size_t>(kFavoritesAnalysed * (1 + kCopiesOfEach))) {
    failure_ = "the template store holds " + std::to_string(favorites_.size()) + " favorites";
    return false;
  }
  return true;
}

// A failed build is kept as well: later calls return the same object with its failure set and do
// not try again.
const KillFolderTemplate& killTemplate() {
  static const KillFolderTemplate* folder = new KillFolderTemplate();  // lives as long as the tests
  return *folder;
}

// Keeps a reference to the template, which must outlive this object. The template must also be
// ready, since copying the import file throws when that file does not exist.
KillFolder::KillFolder(const KillFolderTemplate& from, bool compactsAtStart) : from_(from) {
  for (const char* part : {"app", "win", "cache"})
    if (fs::exists(from.dir().file(part)))
      fs::copy(from.dir().file(part), dir_.file(part), fs::copy_options::recursive);
  fs::copy_file(from.dir().file(kImportFile), dir_.file(kImportFile));
  if (compactsAtStart) {
    const std::string catalog = dir_.file("app/KVAnalyze.ini");
    std::string text = readFileBytes(catalog);
    // The 8 bytes are the text and its CRLF, so the whole line goes and no blank one stays.
    // Without a match the catalog is written back unchanged.
    if (const auto at = text.find("INIT=1\r\n"); at != std::string::npos) text.erase(at, 8);
    writeFileBytes(catalog, text);
  }
}

std::string KillFolder::output() const { return outputOf("output.txt"); }

Environment KillFolder::environment() const { return environmentFor(dir_.path()); }

std::vector<std::string> KillFolder::command(Program program, const std::vector<std::string>& args) const {
  std::vector<std::string> words;
  (void)program;
  for (const std::string& arg : args) words.push_back(from_.argument(arg));
  return words;
}

std::unique_ptr<ChildProcess> KillFolder::startServer() {
  auto server = std::make_unique<ChildProcess>(programPath(Program::Server),
                                               std::vector<std::string>{"--idle-seconds", "600"}, environment(),
                                               dir_.path(), dir_.file("server.txt"));
  const auto hasOwner = gdbusCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus.NameHasOwner", {"KVFavoget.clsKVFavoGet"});
  // Being started is not enough, as a call is answered only once the name is owned on the bus.
  // Gives up after 500 tries with 20 ms pauses, at least 10 seconds, or as soon as the server
  // exits.
  for (int attempt = 0; attempt < 500 && server->running(); ++attempt) {
    kv::test::runToEnd("gdbus", hasOwner, environment(), dir_.path(), dir_.file("owner.txt"));
    if (readFileBytes(dir_.file("owner.txt")).find("true") != std::string::npos) return server;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

std::unique_ptr<ChildProcess> KillFolder::start(Program program, const std::vector<std::string>& args,
                                                const std::string& output) {
  return std::make_unique<ChildProcess>(programPath(program), command(program, args), environment(), dir_.path(),
                                        dir_.file(output));
}

int KillFolder::runToEnd(Program program, const std::vector<std::string>& args) {
  // Stores the time in lastWorkTime_ whatever the exit code. It wraps only the work itself, so the
  // server's start-up is not counted.
  const auto timed = [this](auto&& run) {
    const auto start = std::chrono::steady_clock::now();
    const int code = run();
    lastWorkTime_ = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    return code;
  };
  if (program != Program::Server)
    return timed([&] {
      return kv::test::runToEnd(programPath(program), command(program, args), environment(), dir_.path(),
                                dir_.file("output.txt"));
    });
  auto server = startServer();
  // No program exit code is available here, and lastWorkTime_ keeps its earlier value.
  if (!server) return -1;
  const int code =
      timed([&] { return kv::test::runToEnd("gdbus", kServerCall, environment(), dir_.path(), dir_.file("output.txt")); });
  server->killAfter(std::chrono::microseconds(0));  // idle by now, the store closed
  return code;
}

bool KillFolder::killAfter(Program program, const std::vector<std::string>& args, std::chrono::microseconds delay) {
  if (program != Program::Server) {
    ChildProcess child(programPath(program), command(program, args), environment(), dir_.path(),
                       dir_.file("output.txt"));
    return child.killAfter(delay);
  }
  auto server = startServer();
  if (!server) return false;
  // The server does the work, so it is the one killed; the client only shows whether the call has
  // come back. The delay starts with the call, as in runToEnd.
  ChildProcess client("gdbus", kServerCall, environment(), dir_.path(), dir_.file("output.txt"));
  const auto until = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < until && client.running())
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  // Read before the kill, because the client also ends when the server dies under it, and that
  // must not count as an answer.
  const bool answered = !client.running();
  server->killAfter(std::chrono::microseconds(0));
  client.wait();
  return !answered;
}

std::map<std::string, std::string> mirrorFingerprintsIn(const std::string& cacheFolder) {
  std::map<std::string, std::string> mirrors;
  std::error_code ec;
  // With the error code, a cache folder that does not exist gives an empty map instead of an
  // exception.
  for (const auto& entry : fs::recursive_directory_iterator(cacheFolder, ec)) {
    const std::string name = entry.path().filename().string();
    // The suffix has 14 characters. Comparing the end of the name also leaves out SQLite's
    // companion files, such as those ending in -wal.
    if (name.size() < 14 || name.compare(name.size() - 14, 14, ".mirror.sqlite") != 0) continue;
    const std::string path = entry.path().string();
    std::string fingerprint = integrityOf(path);
    if (fingerprint == "ok")
      for (const std::string& table : tablesOf(path)) {
        // Two complete builds differ only in when they were made.
        const bool info = table == kv::db::jetmirror::kInfoTable;
        // Only the row with the creation time is left out, so the other rows of the info table are
        // still compared.
        const std::string where = info ? std::string("key <> '") + kv::db::jetmirror::kKeyCreated + "'" : "";
        fingerprint += " " + table + ": " + fingerprintOf(path, table, where);
      }
    // Keyed by file name without the folder, so mirrors of the template and of a copy can be
    // matched. A damaged one keeps SQLite's message as its value, which cannot equal a complete
    // fingerprint.
    mirrors[name] = fingerprint;
  }
  return mirrors;
}

}  // namespace kv::test
