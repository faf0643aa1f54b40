#pragma once
// The error logger: one object per program, created on first use. Every
// procedure hands its failures to WriteLog under its own name; the two notices
// "起動しました" and "終了しました" go through it with the notice flag.
//
// The log is a CP932 text file with CR LF, one entry per line:
//   yyyy/mm/dd hh:nn:ss<TAB>ERROR|INFO<TAB>program<TAB>window<TAB>procedure<TAB>number<TAB>description
// It keeps at most LogMax entries: the oldest are dropped when it grows past.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"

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

  // Entries written during this run, oldest first (for tests and batch modes).
  struct Entry {
    ErrorInfo error;
    std::string procedure;
    bool notice;
  };
  const std::vector<Entry>& entries() const { return entries_; }

  // Back to the settings of a fresh program (tests).
  void reset();

 private:
  std::optional<ErrorInfo> lastError_;
  std::vector<Entry> entries_;
};

// The program's one logger.
ErrorLogger& errorLogger();

}  // namespace kv
