#pragma once
// The error logger: one object per program, created on first use. Every
// procedure hands its failures to WriteLog under its own name; the two notices
// "起動しました" and "終了しました" go through it with the notice flag.
//
// The log is a CP932 text file with CR LF, one entry per line, shared by the
// programs of the suite (see LogFile for how they write it at once):
//   yyyy/mm/dd hh:nn:ss<TAB>ERROR|INFO<TAB>program<TAB>window<TAB>procedure<TAB>number<TAB>description
// It keeps the newest LogMax entries, dropping the oldest once it has grown
// past them by a tenth.
//
// Used on the user interface thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/log/log_file.h"
#include "common/log/log_subscription.h"

namespace kv {

class ErrorLogger {
 public:
  std::string LogFileName = "KV.log";  // relative names live in the program folder
  long LogMax = 1000;                  // entries kept; 0 or less keeps none
  std::string LogAppName;              // executable name without extension
  std::string LogFormName;             // the program's main window (or server form)

  // reserved is always false in this suite; notice marks "起動しました"-style
  // entries rather than errors.
  void WriteLog(const ErrorInfo& error, std::string_view procedure, bool reserved, bool notice);

  // Shortcut for an error entry.
  void error(const ErrorInfo& e, std::string_view procedure) { WriteLog(e, procedure, false, false); }
  void error(const KvError& e, std::string_view procedure) { WriteLog(e.info(), procedure, false, false); }
  void notice(std::string_view text, std::string_view procedure) {
    WriteLog({0, std::string(text)}, procedure, false, true);
  }

  // The full path the log is written to.
  std::string logPath() const;

  // The latest error entry of this run (for a program that must end and
  // wants to say why).
  const std::optional<ErrorInfo>& lastError() const { return lastError_; }

  struct Entry {
    ErrorInfo error;
    std::string procedure;
    bool notice;
  };

  // The newest entries written during this run, oldest first; at most
  // kRememberedEntries (a long run that logs per row does not grow).
  static constexpr std::size_t kRememberedEntries = 1000;
  const std::deque<Entry>& entries() const { return entries_; }

  // Calls `sink` with every entry written from now on (after it is in the
  // file), until the subscription ends. A sink must not write to the log.
  using Sink = std::function<void(const Entry&)>;
  [[nodiscard]] LogSubscription subscribe(Sink sink);

  // Back to the settings of a fresh program (tests). Subscriptions stay:
  // their owners end them.
  void reset();

 private:
  friend class LogSubscription;
  void unsubscribe(std::uint64_t id);

  std::optional<ErrorInfo> lastError_;
  std::deque<Entry> entries_;
  std::vector<std::pair<std::uint64_t, Sink>> sinks_;
  std::uint64_t nextSinkId_ = 1;
  LogFile file_;
};

// The program's one logger.
ErrorLogger& errorLogger();

}  // namespace kv
