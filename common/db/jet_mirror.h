#pragma once
// Jet databases (the data service's Access files velk_this.mdb,
// velk_data.mdb …) are linked through an SQLite mirror: a copy of every table
// of the file, made by the program kvmdbmirror in a child process (libmdb,
// which reads these files, can crash on a damaged one).
//
// Where a mirror lives: beside its source as "<file>.mirror.sqlite" when the
// source's folder is writable, otherwise in the user's cache folder as
// $XDG_CACHE_HOME/kv/jet-mirrors/<hash of the source path>-<file>.mirror.sqlite
// ($XDG_CACHE_HOME defaults to ~/.cache). A fresh mirror found beside a source
// in a read-only folder is used too.
//
// Freshness: a mirror records the size and modification time (to the
// nanosecond) its source had when it was read; the mirror is fresh while the
// source still has both. A stale or missing mirror is rebuilt into a
// temporary file in the mirror's folder and renamed into place only when
// complete, so a crash or a cancel never leaves half a mirror and the previous
// mirror stays usable until then.
//
// All of this runs on the user-interface thread.

#include <optional>
#include <string>

namespace kv {
class Ui;
}

namespace kv::db {

// The mirror of source: beside it when its folder is writable, else in the
// cache folder (see above).
std::string mirrorPathFor(const std::string& source);

// The two places a mirror of source may be: beside it, and in the cache.
std::string besideMirrorPathFor(const std::string& source);
std::string cachedMirrorPathFor(const std::string& source);

// True when mirrorPath is a complete mirror of source as the file is now.
bool isMirrorFresh(const std::string& source, const std::string& mirrorPath);

// The mirroring program: $KV_MDBMIRROR, else kvmdbmirror beside the running
// executable, else in the program folder. Empty when none is found.
std::string mirrorProgramPath();

enum class MirrorStatus {
  Fresh,      // the mirror was up to date
  Rebuilt,    // the mirror was made anew
  Failed,     // could not be made: the error is logged; mirror is the old one, if any
  Cancelled,  // the user cancelled: mirror is the old one, if any
  NoSource,   // the source does not exist or is not a Jet file
};

struct MirrorResult {
  MirrorStatus status = MirrorStatus::NoSource;
  std::optional<std::string> mirror;  // the file to link from
  std::string message;                // what went wrong (Failed)
  long tables = 0;                    // tables and rows copied (Rebuilt)
  long rows = 0;
};

// Brings the mirror of a Jet source up to date (or rebuilds it anyway when
// force is set). While it rebuilds, the progress window's Label2 shows the
// file, the table and its row count; its cancel button stops the child.
// ui may be null (no progress, no cancel). A failure is written to the error
// logger under "ensureMirror", naming the file; a source that failed is not
// tried again by this process until it changes (or force is set), since the
// store is opened many times over. When the progress window's cancel flag
// is already set, no rebuild is started.
MirrorResult updateMirror(const std::string& source, Ui* ui, bool force = false);

// The file to link a Jet source's tables from: its mirror, brought up to
// date first; the previous mirror when that fails or is cancelled; nothing
// when there is none (the failure is logged).
std::optional<std::string> ensureMirror(const std::string& source, Ui* ui);

// The same, showing progress on the Ui of the innermost MirrorProgressScope
// (none outside a scope). For callers that sit below the progress window,
// such as the linking of the store's tables.
std::optional<std::string> ensureMirror(const std::string& source);

// While it lives, ensureMirror(source) reports to ui. Scopes nest.
class MirrorProgressScope {
 public:
  explicit MirrorProgressScope(Ui* ui);
  ~MirrorProgressScope();
  MirrorProgressScope(const MirrorProgressScope&) = delete;
  MirrorProgressScope& operator=(const MirrorProgressScope&) = delete;

 private:
  Ui* previous_;
};

}  // namespace kv::db
