/*
 * Keeps an SQLite copy, the mirror, of a Jet or ACE database and rebuilds it when the source has
 * changed. updateMirror compares the source's size and time with the record inside an existing
 * mirror; if they differ, it runs a separate program that writes a temporary file, checks that
 * file and renames it over the old mirror. A failed or cancelled run still returns an older
 * readable mirror when there is one. Two process-wide states are shared without a lock: the Ui set
 * by MirrorProgressScope and the list of sources that failed.
 */
#include "common/db/jet_mirror.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "common/db/jet_file.h"
#include "common/db/jet_mirror_format.h"
#include "common/db/mirror_child.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/settings/app_paths.h"
#include "common/ui/ui.h"

namespace kv::db {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProcedure = "ensureMirror";
constexpr const char* kProgramName = "kvmdbmirror";
constexpr const char* kMirrorSuffix = ".mirror.sqlite";
// Exit statuses of the mirroring program.
constexpr int kExitSourceUnreadable = 3;
constexpr int kExitMirrorUnwritable = 4;

struct SourceStamp {
  long long size = 0;
  long long mtimeNs = 0;
};

// stat follows symbolic links, so a link to a regular file counts as a source. The time is folded
// into one number of nanoseconds: 12 s and 5 ns give 12000000005.
std::optional<SourceStamp> stampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return SourceStamp{static_cast<long long>(st.st_size),
                     static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

using MirrorInfo = std::map<std::string, std::string>;

// The record a mirror keeps of its source; nothing when the file is not a
// complete mirror (missing, not SQLite, or written by a program that failed).
std::optional<MirrorInfo> readMirrorInfo(const std::string& mirrorPath) {
  if (!fileExists(mirrorPath)) return std::nullopt;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(mirrorPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand out a handle even when opening fails, and it has to be closed all the same.
    sqlite3_close(db);
    return std::nullopt;
  }
  std::optional<MirrorInfo> info;
  sqlite3_stmt* stmt = nullptr;
  const std::string sql = std::string("SELECT \"key\", \"value\" FROM \"") + jetmirror::kInfoTable + "\"";
  // Opening does not yet read the file, so one that is not SQLite shows up here, as does a
  // database without the info table; info then stays empty.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    info.emplace();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      // The text pointers last only until the next step, so they are copied. A null value becomes
      // "", because a std::string cannot be built from a null pointer.
      if (key) (*info)[key] = value ? value : "";
    }
    // An error halfway discards the entries already read, so a damaged mirror does not pass for a
    // complete one.
    if (rc != SQLITE_DONE) info.reset();
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return info;
}

// A missing key gives "", which cannot equal a size or time written as a number, so such a mirror
// is not fresh.
std::string infoValue(const MirrorInfo& info, const char* key) {
  auto it = info.find(key);
  return it == info.end() ? std::string() : it->second;
}

// Works on the text alone, so the file need not exist: "/a/b/../c.mdb" becomes "/a/c.mdb". Mirror
// names and the keys of knownFailures rely on different spellings of a path coming out the same.
std::string absoluteOf(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  return (ec ? fs::path(path) : p).lexically_normal().string();
}

std::string cacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  std::string base;
  // The XDG rules want an absolute path here; a relative one is ignored and $HOME/.cache used, or
  // /tmp/.cache without a HOME.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = joinPath(home && *home ? home : "/tmp", ".cache");
  }
  return joinPath(joinPath(base, "kv"), "jet-mirrors");
}

// FNV-1a: a stable short name for the source's folder, so that sources of
// the same name in different folders get different mirrors.
std::string pathHash(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  // Bytes are taken as unsigned so that those above 0x7F, as in Japanese file names, hash the same
  // where char is signed. The product wraps at 64 bits, which is defined for unsigned types.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // Sixteen hex digits and the closing NUL.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// A folder whose permissions allow nobody to write counts as read-only even
// for a user that access() lets through anyway (root): it was made read-only
// on purpose, and the mirror goes to the cache.
bool folderWritable(const std::string& file) {
  const fs::path folder = fs::path(absoluteOf(file)).parent_path();
  std::error_code error;
  const fs::perms perms = fs::status(folder, error).permissions();
  if (error) return false;
  const auto anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // Mode 0555 has no write bit and fails the first test even for root. Creating a file also needs
  // search permission on the folder, hence X_OK.
  return (perms & anyWrite) != fs::perms::none && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// A comma goes before a digit when the digits left are a multiple of three: 1234567 gets one at i
// = 1 (six left) and i = 4 (three left), giving 1,234,567.
std::string withThousands(long n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Turns the program's progress lines into the progress window's Label2.
class ProgressLabel {
 public:
  ProgressLabel(Ui* ui, const std::string& source)
      : ui_(ui), head_("リンク元データベースを変換中です\n（" + source + "）") {}

  void start() { show(head_); }

  // Splits at the first space: "ROWS 1200" gives the word ROWS and the rest 1200. Unknown words
  // are ignored.
  void line(std::string_view line) {
    auto space = line.find(' ');
    std::string_view word = line.substr(0, space);
    std::string rest(space == std::string_view::npos ? std::string_view() : line.substr(space + 1));
    if (word == "TABLE") {
      // Kept because the ROWS and INDEX lines that follow are shown under this name without
      // carrying it.
      table_ = rest;
      show(head_ + "\n" + table_);
    } else if (word == "ROWS") {
      show(head_ + "\n" + table_ + "　" + withThousands(std::atol(rest.c_str())) + "件");
    } else if (word == "INDEX") {
      show(head_ + "\n" + table_ + "　インデックス作成中（" + rest + "）");
    } else if (word == "ANALYZE") {
      show(head_ + "\n統計情報を作成中です");
    } else if (word == "DONE") {
      // Without a DONE line both counts stay 0. They are collected even with no Ui, as only show()
      // depends on it.
      std::sscanf(rest.c_str(), "%ld %ld", &tables, &rows);
    }
  }

  long tables = 0;
  long rows = 0;

 private:
  void show(const std::string& text) {
    if (ui_) ui_->progressLabel(text);
  }
  Ui* ui_;
  std::string head_;
  std::string table_;
};

// The program's own sentence from its standard error ("kvmdbmirror: SOURCE:
// message"), else the last line it wrote there.
std::string childMessage(const std::string& errorOutput, const std::string& source) {
  std::string found, last;
  std::size_t start = 0;
  while (start < errorOutput.size()) {
    std::size_t end = errorOutput.find('\n', start);
    if (end == std::string::npos) end = errorOutput.size();
    std::string line = errorOutput.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    last = line;
    const std::string prefix = std::string(kProgramName) + ": ";
    if (line.rfind(prefix, 0) == 0) {
      // A later line with the prefix replaces an earlier one. "kvmdbmirror: /d/a.mdb: bad page" is
      // cut down to "bad page" when the source is /d/a.mdb.
      found = line.substr(prefix.size());
      if (found.rfind(source + ": ", 0) == 0) found = found.substr(source.size() + 2);
    }
  }
  return found.empty() ? last : found;
}

// A temporary file left by a run that crashed (its process is gone) is of no
// use to anyone.
void removeLeftoverTemporaries(const std::string& target) {
  const fs::path targetPath(target);
  const std::string prefix = targetPath.filename().string() + ".tmp.";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(targetPath.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    // atol stops at the first character that is no digit, so "x.tmp.4711-journal" also yields 4711
    // and goes together with its database.
    const long pid = std::atol(name.c_str() + prefix.size());
    // To kill(), 0 and negative numbers mean process groups. Our own number belongs to the file
    // this process is about to write.
    if (pid <= 0 || pid == ::getpid()) continue;
    // Signal 0 sends nothing and only tests for the process. A refusal for lack of rights means it
    // exists, so only ESRCH allows the removal.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove(entry.path(), ec);
  }
}

// Syncing the folder makes the rename itself last through a power loss. Errors are ignored, as the
// new mirror is already in place.
void syncFolder(const std::string& file) {
  int fd = ::open(fs::path(file).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// result arrives with any older mirror already filled in and keeps it, so the caller can get
// Failed and a usable path together.
MirrorResult failed(MirrorResult result, long number, const std::string& description, const std::string& source) {
  const FileError error(number, description, source);
  result.status = MirrorStatus::Failed;
  result.message = error.what();
  errorLogger().error(error, kProcedure);
  return result;
}

// Gives the pointer itself by reference so that MirrorProgressScope can swap it. It is null
// outside a scope, which means no progress display and no cancelling.
Ui*& scopeUi() {
  static Ui* ui = nullptr;
  return ui;
}

// Sources that failed to mirror in this process, with the stamp they had and
// the message: the store is opened many times (every link, every property
// read), and a damaged file does not mend until the data service rewrites it,
// which changes its stamp.
struct KnownFailure {
  SourceStamp stamp;
  std::string message;
};
std::map<std::string, KnownFailure>& knownFailures() {
  static std::map<std::string, KnownFailure> failures;
  return failures;
}

bool sameStamp(const SourceStamp& a, const SourceStamp& b) { return a.size == b.size && a.mtimeNs == b.mtimeNs; }

}  // namespace

std::string besideMirrorPathFor(const std::string& source) { return source + kMirrorSuffix; }

// The hash covers the whole absolute path and the file name follows it for readability: sixteen
// digits, then "-velk_a.mdb.mirror.sqlite" for a source called velk_a.mdb.
std::string cachedMirrorPathFor(const std::string& source) {
  const std::string absolute = absoluteOf(source);
  return joinPath(cacheFolder(), pathHash(absolute) + "-" + fs::path(absolute).filename().string() + kMirrorSuffix);
}

// Tells where a new mirror would go now; an existing one may lie in the other place, so
// updateMirror looks in both.
std::string mirrorPathFor(const std::string& source) {
  return folderWritable(source) ? besideMirrorPathFor(source) : cachedMirrorPathFor(source);
}

// The mirror holds its values as text, so the numbers are compared in decimal. Raising the layout
// version makes existing mirrors stale.
bool isMirrorFresh(const std::string& source, const std::string& mirrorPath) {
  auto stamp = stampOf(source);
  if (!stamp) return false;
  auto info = readMirrorInfo(mirrorPath);
  return info && infoValue(*info, jetmirror::kKeyLayout) == jetmirror::kLayoutVersion &&
         infoValue(*info, jetmirror::kKeySourceSize) == std::to_string(stamp->size) &&
         infoValue(*info, jetmirror::kKeySourceMtime) == std::to_string(stamp->mtimeNs);
}

// A path from KV_MDBMIRROR wins and is returned unchecked; the caller tests that it exists. Then
// come the folder of the running executable and the program folder, and "" when neither has it.
std::string mirrorProgramPath() {
  if (const char* path = std::getenv("KV_MDBMIRROR"); path && *path) return path;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::string beside = (exe.parent_path() / kProgramName).string();
    if (fileExists(beside)) return beside;
  }
  const std::string inProgramFolder = joinPath(programFolder(), kProgramName);
  return fileExists(inProgramFolder) ? inProgramFolder : std::string();
}

namespace {

MirrorResult updateMirrorUnguarded(const std::string& source, Ui* ui, bool force) {
  MirrorResult result;
  const auto stamp = stampOf(source);
  if (!stamp || !isJetFile(source)) return result;  // NoSource: nothing to link, as for any missing file

  const std::string beside = besideMirrorPathFor(source);
  const std::string cached = cachedMirrorPathFor(source);
  if (!force) {
    // Both places are tried whatever the folder's permissions are now, so a mirror made before
    // they changed is still found.
    for (const auto& candidate : {beside, cached}) {
      if (isMirrorFresh(source, candidate)) {
        result.status = MirrorStatus::Fresh;
        result.mirror = candidate;
        return result;
      }
    }
  }

  const std::string target = folderWritable(source) ? beside : cached;
  const std::string other = target == beside ? cached : beside;
  // Any readable older mirror is noted as a fallback, the one at the target first. Its layout and
  // stamp are not compared, so it may be out of date.
  if (readMirrorInfo(target))
    result.mirror = target;
  else if (readMirrorInfo(other))
    result.mirror = other;

  const std::string key = absoluteOf(source);
  if (auto known = knownFailures().find(key); known != knownFailures().end()) {
    // The same stamp means the same file, so the earlier message is returned without running the
    // program or logging again. With force or a new stamp the entry is dropped and the conversion
    // tried.
    if (!force && sameStamp(known->second.stamp, *stamp)) {
      result.status = MirrorStatus::Failed;  // reported when it happened
      result.message = known->second.message;
      return result;
    }
    knownFailures().erase(known);
  }
  // The user has already cancelled the operation this belongs to.
  if (ui && ui->progressCancelled()) {
    result.status = MirrorStatus::Cancelled;
    return result;
  }
  // Used only where the source itself is to blame, a crash of the program or its exit status 3. A
  // missing program or an unwritable folder can be put right without the source changing, so those
  // are tried again on the next call.
  auto remember = [&](MirrorResult failedResult) {
    knownFailures()[key] = {*stamp, failedResult.message};
    return failedResult;
  };

  const std::string program = mirrorProgramPath();
  if (program.empty() || !fileExists(program))
    return failed(result, err::kFileNotFound,
                  "Jetデータベースの変換プログラム " + (program.empty() ? std::string(kProgramName) : program) +
                      " が見つかりません",
                  source);
  std::error_code ec;
  fs::create_directories(fs::path(target).parent_path(), ec);
  if (ec)
    return failed(result, err::kPathAccess,
                  "ミラーの置き場所 " + fs::path(target).parent_path().string() + " を作れません（" + ec.message() + "）",
                  source);
  removeLeftoverTemporaries(target);

  // Lies in the target's folder because rename cannot cross file systems. The process id keeps two
  // running programs apart and lets removeLeftoverTemporaries tell whether the owner is alive.
  const std::string temporary = target + ".tmp." + std::to_string(::getpid());
  ProgressLabel progress(ui, source);
  progress.start();
  // The callbacks feed the label, keep the window responsive and ask about cancelling. Without a
  // Ui the last one answers false, so the run goes on to its end.
  const ChildRun run = runChild(
      program, {source, temporary}, [&](std::string_view line) { progress.line(line); },
      [&] {
        if (ui) ui->doEvents();
      },
      [&] { return ui && ui->progressCancelled(); });
  auto discardTemporary = [&] {
    fs::remove(temporary, ec);
    // SQLite names its rollback journal after the database, and a run that was cut short can leave
    // one behind.
    fs::remove(temporary + "-journal", ec);
  };

  const std::string detail = childMessage(run.errorOutput, source);
  switch (run.end) {
    case ChildRun::End::NotStarted:
      discardTemporary();
      return failed(result, err::kFileNotFound,
                    "Jetデータベースの変換プログラム " + program + " を起動できません（" + run.startError + "）", source);
    // Logged as a notice and not as an error; an older mirror stays in result.
    case ChildRun::End::Cancelled:
      discardTemporary();
      result.status = MirrorStatus::Cancelled;
      errorLogger().notice("リンク元データベースの変換がキャンセルされました（" + source + "）", kProcedure);
      return result;
    case ChildRun::End::Signalled:
      discardTemporary();
      return remember(failed(result, err::kNotADatabase,
                    "Jetデータベースの読み込み中に変換プログラムが異常終了しました（シグナル " +
                        std::to_string(run.signal) + "）" + (detail.empty() ? "" : ": " + detail),
                    source));
    case ChildRun::End::Exited:
      break;
  }
  if (run.exitCode != 0) {
    discardTemporary();
    if (run.exitCode == kExitSourceUnreadable)
      return remember(failed(result, err::kNotADatabase, "Jetデータベースを読み込めません: " + detail, source));
    if (run.exitCode == kExitMirrorUnwritable)
      return failed(result, err::kPathAccess, "ミラーを書き込めません: " + detail, source);
    return failed(result, err::kNotADatabase,
                  "Jetデータベースの変換プログラムが終了コード " + std::to_string(run.exitCode) + " で終わりました" +
                      (detail.empty() ? "" : ": " + detail),
                  source);
  }
  // Exit status 0 is not enough: the file must have a readable record of the current layout before
  // it may replace the mirror.
  auto info = readMirrorInfo(temporary);
  if (!info || infoValue(*info, jetmirror::kKeyLayout) != jetmirror::kLayoutVersion) {
    discardTemporary();
    return failed(result, err::kNotADatabase, "変換プログラムの書いたミラー " + temporary + " が不完全です", source);
  }
  // rename replaces the target in one step, so other processes see either the old mirror or the
  // new one, and those with the old file open go on reading it.
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    // Read before discardTemporary, whose own calls could overwrite errno.
    const std::string reason = std::strerror(errno);
    discardTemporary();
    return failed(result, err::kPathAccess, "ミラー " + target + " を置き換えられません（" + reason + "）", source);
  }
  syncFolder(target);
  result.status = MirrorStatus::Rebuilt;
  result.mirror = target;
  result.tables = progress.tables;
  result.rows = progress.rows;
  return result;
}

}  // namespace

MirrorResult updateMirror(const std::string& source, Ui* ui, bool force) {
  try {
    return updateMirrorUnguarded(source, ui, force);
  } catch (const std::exception& e) {
    // Only the file system can throw here (a folder that vanished while
    // listed); the previous mirror, if any, is the best there is.
    MirrorResult result;
    // The result built before the exception is lost, so the older mirror is looked up again, the
    // one beside the source first.
    for (const auto& candidate : {besideMirrorPathFor(source), cachedMirrorPathFor(source)})
      if (!result.mirror && readMirrorInfo(candidate)) result.mirror = candidate;
    return failed(result, err::kPathAccess, std::string("ミラーを作成できませんでした: ") + e.what(), source);
  }
}

// The path is given even when the update failed or was cancelled, so it may be out of date. It is
// empty when no readable mirror exists, and also when the source is missing or not a Jet file.
std::optional<std::string> ensureMirror(const std::string& source, Ui* ui) { return updateMirror(source, ui).mirror; }

std::optional<std::string> ensureMirror(const std::string& source) { return ensureMirror(source, scopeUi()); }

// previous_ is saved before the body overwrites the pointer, so nested scopes hand back the outer
// Ui. They must end in reverse order, and the Ui has to outlive its scope.
MirrorProgressScope::MirrorProgressScope(Ui* ui) : previous_(scopeUi()) { scopeUi() = ui; }

MirrorProgressScope::~MirrorProgressScope() { scopeUi() = previous_; }

}  // namespace kv::db
