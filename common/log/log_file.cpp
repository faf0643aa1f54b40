#include "common/log/log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kv {
namespace {

// The shortest line an entry makes: "yyyy/mm/dd hh:nn:ss", INFO, one digit,
// six tabs and CR LF.
constexpr off_t kShortestEntryBytes = 32;
// Attempts to find the file in place when trimmers keep replacing it.
constexpr int kAppendAttempts = 20;

[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }

 private:
  int fd_;
};

void lock(int fd, int operation, const std::string& path) {
  while (::flock(fd, operation) != 0)
    if (errno != EINTR) fail("ログファイルをロックできません:", path);
}

struct stat statOf(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) fail("ログファイルを調べられません:", path);
  return st;
}

bool endsWithLineEnd(int fd, off_t size, const std::string& path) {
  if (size == 0) return true;
  char last = 0;
  ssize_t n;
  while ((n = ::pread(fd, &last, 1, size - 1)) < 0)
    if (errno != EINTR) fail("ログファイルを読めません:", path);
  return n == 1 && last == '\n';
}

// One write() call: the whole line lands in one piece after whatever the
// file holds at that moment.
void writeOnce(int fd, std::string_view bytes, const std::string& path) {
  ssize_t n;
  while ((n = ::write(fd, bytes.data(), bytes.size())) < 0)
    if (errno != EINTR) fail("ログファイルに書き込めません:", path);
  if (static_cast<std::size_t>(n) != bytes.size()) {
    errno = ENOSPC;
    fail("ログファイルに書き込めません:", path);
  }
}

// Reads the whole file into `bytes` (whose room is reused from call to call).
void readAll(int fd, const std::string& path, std::string& bytes) {
  bytes.resize(static_cast<std::size_t>(statOf(fd, path).st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("ログファイルを読めません:", path);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
}

struct LineCount {
  long lines = 0;
  std::size_t shortest = 0;  // bytes of the shortest line, line end included
};

// Lines of `bytes`: each ends after a line feed; a last line without one
// counts too.
LineCount countLines(std::string_view bytes) {
  LineCount count;
  count.shortest = bytes.size();
  for (std::size_t start = 0; start < bytes.size();) {
    const void* feed = std::memchr(bytes.data() + start, '\n', bytes.size() - start);
    const std::size_t end = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - bytes.data()) + 1
                                 : bytes.size();
    ++count.lines;
    count.shortest = std::min(count.shortest, end - start);
    start = end;
  }
  return count;
}

// The offset where the newest `keep` lines of `bytes` begin.
std::size_t newestLinesStart(std::string_view bytes, long keep) {
  std::size_t end = bytes.size();
  if (end > 0 && bytes[end - 1] == '\n') --end;  // the line end of the last line
  for (long kept = 0; end > 0; ) {
    const std::size_t feed = bytes.rfind('\n', end - 1);
    if (feed == std::string_view::npos) return 0;
    if (++kept == keep) return feed + 1;
    end = feed;
  }
  return 0;
}

void writeAll(int fd, std::string_view bytes, const std::string& path) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("ログファイルの一時ファイルに書き込めません:", path);
    done += static_cast<std::size_t>(n);
  }
}

// Writes `bytes` (and a line end after them when endLine is set) into a new
// file beside `path` and renames it over `path`.
void replaceFile(const std::string& path, std::string_view bytes, bool endLine, mode_t mode) {
  std::string temporary = path + ".trim-XXXXXX";
  FileDescriptor out(::mkstemp(temporary.data()));
  if (!out.isOpen()) fail("ログファイルの一時ファイルを作れません:", temporary);
  try {
    writeAll(out.get(), bytes, temporary);
    if (endLine) writeAll(out.get(), "\r\n", temporary);
    if (::fchmod(out.get(), mode & 07777) != 0) fail("ログファイルの一時ファイルの属性を設定できません:", temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail("ログファイルを置き換えられません:", path);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

// Opens the log for appending, creating it (and its folder) when missing.
int openForAppend(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && errno == ENOENT) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  }
  if (fd < 0) fail("ログファイルを開けません:", path);
  return fd;
}

}  // namespace

void LogFile::reset() {
  if (fd_ >= 0) ::close(fd_);  // also releases a lock an error left held
  fd_ = -1;
  path_.clear();
  lastEnd_ = -1;
  nextCount_ = 0;  // a file this process has not counted yet
}

void LogFile::open(const std::string& path) {
  fd_ = openForAppend(path);
  const struct stat st = statOf(fd_, path);
  device_ = st.st_dev;
  inode_ = st.st_ino;
}

// Whether the open file is still the one under `path`: a trimmer may have
// renamed a new file over it since we opened it.
bool LogFile::isStillNamed(const std::string& path) const {
  struct stat named {};
  return ::stat(path.c_str(), &named) == 0 && named.st_dev == device_ && named.st_ino == inode_;
}

void LogFile::append(const std::string& path, std::string_view line, long maxEntries) {
  if (path != path_) {
    reset();
    path_ = path;
  }
  std::string bytes(line);
  bytes += "\r\n";
  try {
    appendLocked(path, bytes);
  } catch (...) {
    reset();
    throw;
  }
  if (lastEnd_ >= nextCount_) nextCount_ = trimIfGrown(path, maxEntries);
}

void LogFile::appendLocked(const std::string& path, std::string_view bytes) {
  for (int attempt = 1;; ++attempt) {
    if (fd_ < 0) open(path);
    lock(fd_, LOCK_SH, path);
    if (!isStillNamed(path) && attempt < kAppendAttempts) {
      ::close(fd_);
      fd_ = -1;
      continue;
    }
    // Only when someone else wrote since our last entry can a half line end the file.
    off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end != lastEnd_ && !endsWithLineEnd(fd_, end, path)) {
      // A half line (or a line another appender is writing right now): wait
      // until nobody else writes, then end it if it is still open.
      lock(fd_, LOCK_EX, path);
      if (!isStillNamed(path) && attempt < kAppendAttempts) {
        ::close(fd_);
        fd_ = -1;
        continue;
      }
      end = ::lseek(fd_, 0, SEEK_END);
      if (!endsWithLineEnd(fd_, end, path)) writeOnce(fd_, "\r\n", path);
    }
    writeOnce(fd_, bytes, path);
    lastEnd_ = ::lseek(fd_, 0, SEEK_CUR);  // the end of this entry: the file's size by then
    lock(fd_, LOCK_UN, path);
    return;
  }
}

off_t LogFile::trimIfGrown(const std::string& path, long maxEntries) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.isOpen()) {
    if (errno == ENOENT) return 0;  // removed meanwhile: the next entry starts it again
    fail("ログファイルを開けません:", path);
  }
  lock(fd.get(), LOCK_EX, path);
  // Another process trimmed it while we waited: count its file next time.
  struct stat named {};
  const struct stat opened = statOf(fd.get(), path);
  if (::stat(path.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) return 0;

  readAll(fd.get(), path, contents_);
  const long limit = maxEntries + trimMargin(maxEntries);
  const LineCount count = countLines(contents_);
  long lines = count.lines;
  off_t size = static_cast<off_t>(contents_.size());
  if (lines > limit) {
    std::string_view kept = std::string_view(contents_).substr(newestLinesStart(contents_, maxEntries));
    // A half line stays, on a line of its own.
    const bool endLine = !kept.empty() && kept.back() != '\n';
    replaceFile(path, kept, endLine, opened.st_mode);
    lines = maxEntries;
    size = static_cast<off_t>(kept.size() + (endLine ? 2 : 0));
  }
  // Entries are alike: the file's shortest line (never less than the
  // shortest entry) bounds how fast the lines can grow.
  const off_t perLine = std::max<off_t>(kShortestEntryBytes, static_cast<off_t>(count.shortest));
  return size + (limit - lines + 1) * perLine;
}

}  // namespace kv
