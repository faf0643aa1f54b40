/*
 * Finds the shipped data of an installed suite and builds a per-user app folder from it.
 * prepareUserAppFolder creates the folder, copies the shipped entries through copyFile and
 * copyTree, then links the programs. On later runs the files the user already has are kept, while
 * the help pages are overwritten. The first failed copy ends the work.
 */
#include "common/settings/user_app_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/settings/app_paths.h"

namespace kv {
namespace fs = std::filesystem;
namespace {

// The programs the suite starts from its app folder.
constexpr const char* kPrograms[] = {"KVAnalyze", "KVFavorites", "KVFavoget", "KVGraph", "KVView"};
// The shipped folder the help pages are in; they land at the top of the app
// folder, where the analyzer opens KVAHELP.html.
constexpr const char* kHelpFolder = "help";

// Copies one file unless the target exists and is to be kept.
bool copyFile(const fs::path& from, const fs::path& to, bool replace, std::string& error) {
  std::error_code ec;
  // A kept file counts as success, so a later run passes over a catalog the user has changed.
  if (!replace && fs::exists(to, ec)) return true;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  // A shipped file is read-only; the user's copy is theirs to change.
  if (!ec) fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  if (ec) error = to.string() + ": " + ec.message();
  return !ec;
}

bool copyTree(const fs::path& from, const fs::path& to, bool replace, std::string& error) {
  std::error_code ec;
  fs::create_directories(to, ec);
  // An error while walking ends the loop with ec still set, and the check after the loop reports
  // it.
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // The path below from is kept: with from ".../help", the file ".../help/img/a.png" lands in
    // to/img/a.png.
    const fs::path target = to / fs::relative(it->path(), from);
    if (it->is_directory()) {
      fs::create_directories(target, ec);
    } else if (!copyFile(it->path(), target, replace, error)) {
      return false;
    }
  }
  if (ec) error = from.string() + ": " + ec.message();
  return !ec;
}

}  // namespace

std::string installedDataFolder() {
  // For programs in /usr/bin this is /usr/share/kv.
  const fs::path shipped = fs::path(executableFolder()).parent_path() / "share" / "kv";
  std::error_code ec;
  if (!fs::is_regular_file(shipped / "KVAnalyze_init.mdb", ec)) return {};
  return fs::weakly_canonical(shipped, ec).string();
}

std::string userAppFolder() {
  // Only an absolute value is taken; a relative one would depend on the current directory.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return joinPath(data, "kv");
  const char* home = std::getenv("HOME");
  return joinPath(joinPath(joinPath(home && *home ? home : "/tmp", ".local"), "share"), "kv");
}

bool prepareUserAppFolder(const std::string& shipped, const std::string& programs, const std::string& app,
                          std::string& error) {
  std::error_code ec;
  fs::create_directories(app, ec);
  if (ec) {
    error = app + ": " + ec.message();
    return false;
  }
  for (const auto& entry : fs::directory_iterator(shipped, ec)) {
    const std::string name = entry.path().filename().string();
    // Help is spread into the top of app and replaced; another folder keeps its name and the files
    // already in it.
    const bool ok = name == kHelpFolder      ? copyTree(entry.path(), app, true, error)
                    : entry.is_directory() ? copyTree(entry.path(), fs::path(app) / name, false, error)
                                           : copyFile(entry.path(), fs::path(app) / name, false, error);
    if (!ok) return false;
  }
  if (ec) {
    error = shipped + ": " + ec.message();
    return false;
  }
  for (const char* program : kPrograms) {
    const fs::path source = fs::path(programs) / program, link = fs::path(app) / program;
    // symlink_status looks at the link itself, so a dangling link also counts as present and is
    // left alone. A link that cannot be made does not fail the setup.
    if (fs::exists(source, ec) && !fs::exists(fs::symlink_status(link, ec))) fs::create_symlink(source, link, ec);
  }
  return true;
}

}  // namespace kv
