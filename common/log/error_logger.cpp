/*
 * Takes each reported entry through three stages: it is remembered in memory, appended to the log
 * file as one tab-separated line, and handed to the subscribed sinks. The public settings are read
 * at every call, so a change applies from the next entry on.
 */
#include "common/log/error_logger.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>

#include "common/settings/app_paths.h"
#include "common/text/cp932.h"

namespace kv {
namespace {

std::string timestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
  return buf;
}

// Keeps one entry on one line whatever the description holds.
std::string oneLine(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\r') continue;
    // A CR LF pair becomes a single blank: "a\r\nb" gives "a b". Tabs go too, since they separate
    // the fields.
    out.push_back(c == '\n' || c == '\t' ? ' ' : c);
  }
  return out;
}

}  // namespace

std::string ErrorLogger::logPath() const {
  // An absolute name is taken as it is; an empty one falls back to KV.log in the program folder.
  if (!LogFileName.empty() && LogFileName.front() == '/') return LogFileName;
  return joinPath(programFolder(), LogFileName.empty() ? "KV.log" : LogFileName);
}

void ErrorLogger::WriteLog(const ErrorInfo& error, std::string_view procedure, bool /*reserved*/,
                           bool notice) {
  entries_.push_back({error, std::string(procedure), notice});
  if (entries_.size() > kRememberedEntries) entries_.pop_front();
  if (!notice) lastError_ = error;

  // With LogMax at 0 the file is left alone, yet the entry is still remembered and reaches the
  // sinks.
  if (LogMax > 0) {
    const std::string line = timestamp() + "\t" + (notice ? "INFO" : "ERROR") + "\t" + oneLine(LogAppName) + "\t" +
                             oneLine(LogFormName) + "\t" + oneLine(procedure) + "\t" + std::to_string(error.number) +
                             "\t" + oneLine(error.description);
    // The logger must never fail the procedure that reports.
    try {
      // The conversion stands inside the try as well, so its exceptions also end on standard
      // error, with the unconverted line.
      file_.append(logPath(), utf8ToCp932(line), LogMax);
    } catch (const std::exception& e) {
      std::cerr << line << '\n' << "(" << e.what() << ")\n";
    }
  }

  if (sinks_.empty()) return;
  // A sink may end its own subscription while it is called.
  const auto sinks = sinks_;
  const Entry entry = entries_.back();
  for (const auto& [id, sink] : sinks) sink(entry);
}

LogSubscription ErrorLogger::subscribe(Sink sink) {
  // Numbers are not reused, even after reset, so ending an old subscription cannot remove a newer
  // sink.
  const std::uint64_t id = nextSinkId_++;
  sinks_.emplace_back(id, std::move(sink));
  return LogSubscription(*this, id);
}

void ErrorLogger::unsubscribe(std::uint64_t id) {
  std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void ErrorLogger::reset() {
  LogFileName = "KV.log";
  LogMax = 1000;
  LogAppName.clear();
  LogFormName.clear();
  lastError_.reset();
  entries_.clear();
  file_.reset();
}

ErrorLogger& errorLogger() {
  static ErrorLogger logger;
  return logger;
}

}  // namespace kv
