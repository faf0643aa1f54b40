#pragma once
// The log file every program of the suite writes (KV.log in the program
// folder), shared by any number of processes at once.
//
// - An entry is one line, written with one write() on the file opened for
//   appending, so entries of different processes never mix inside a line.
// - While it writes, an appender holds a shared lock on the file, which never
//   waits for another appender; only trimming takes the lock exclusively.
// - The file keeps its newest maxEntries lines. It is trimmed only once it
//   has grown past them by trimMargin(maxEntries) lines: the newest lines are
//   copied into a temporary file that is renamed over the log, so a reader
//   sees the old file or the new one, never a half-written one.
// - Lines are bytes: a line that is not CP932, or a half line a writer that
//   died left behind, is kept as it is and counted like any other line; the
//   next entry is started on a line of its own.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace kv {

class LogFile {
 public:
  LogFile() = default;
  ~LogFile() { reset(); }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Appends `line` (CP932 bytes without line end) to the file at `path`,
  // followed by CR LF, then trims the file when it has grown far enough.
  // Throws std::system_error naming the file when it cannot be written.
  void append(const std::string& path, std::string_view line, long maxEntries);

  // Lines the file may hold beyond maxEntries before it is trimmed.
  static long trimMargin(long maxEntries) { return maxEntries / 10; }

  // Closes the file and forgets what was known about it.
  void reset();

 private:
  // The file is kept open between entries; it is opened again once the name
  // stands for another file (a trimmed copy renamed over it).
  void open(const std::string& path);
  bool isStillNamed(const std::string& path) const;
  void appendLocked(const std::string& path, std::string_view bytes);
  // Counts the lines under the exclusive lock and trims them when there are
  // more than maxEntries + margin. Returns the file size at which they can
  // next be too many.
  off_t trimIfGrown(const std::string& path, long maxEntries);

  std::string path_;      // the file all below belongs to
  int fd_ = -1;           // open for appending, no lock held between entries
  dev_t device_ = 0;      // identity of the open file
  ino_t inode_ = 0;
  off_t lastEnd_ = -1;    // where this process's last entry ended
  off_t nextCount_ = 0;   // lines are counted again once the file reaches this size
  std::string contents_;  // the file as last read for counting, kept to spare new allocations
};

}  // namespace kv
