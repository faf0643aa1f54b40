#include "common/log/error_logger.h"

#include <chrono>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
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
    out.push_back(c == '\n' || c == '\t' ? ' ' : c);
  }
  return out;
}

}  // namespace

std::string ErrorLogger::logPath() const {
  if (!LogFileName.empty() && LogFileName.front() == '/') return LogFileName;
  return joinPath(programFolder(), LogFileName.empty() ? "KV.log" : LogFileName);
}

void ErrorLogger::WriteLog(const ErrorInfo& error, std::string_view procedure, bool /*reserved*/,
                           bool notice) {
  entries_.push_back({error, std::string(procedure), notice});
  if (!notice) lastError_ = error;

  const std::string line = timestamp() + "\t" + (notice ? "INFO" : "ERROR") + "\t" + oneLine(LogAppName) +
                           "\t" + oneLine(LogFormName) + "\t" + oneLine(procedure) + "\t" +
                           std::to_string(error.number) + "\t" + oneLine(error.description);
  if (LogMax <= 0) return;

  // The log is small (LogMax entries), so it is rewritten whole to stay
  // bounded; the logger must never fail the procedure that reports.
  const std::string path = logPath();
  try {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::deque<std::string> kept;
    bool readable = true;
    if (fileExists(path)) {
      try {
        for (auto& l : readCp932Lines(path)) kept.push_back(std::move(l));
      } catch (const KvError&) {
        readable = false;  // someone else's bytes: append rather than lose them
      }
    }
    if (!readable) {
      std::ofstream out(path, std::ios::binary | std::ios::app);
      out << utf8ToCp932(line) << "\r\n";
      return;
    }
    kept.push_back(line);
    while (kept.size() > static_cast<size_t>(LogMax)) kept.pop_front();
    writeCp932Lines(path, {kept.begin(), kept.end()});
  } catch (const std::exception&) {
    std::cerr << line << '\n';
  }
}

void ErrorLogger::reset() {
  *this = ErrorLogger();
}

ErrorLogger& errorLogger() {
  static ErrorLogger logger;
  return logger;
}

}  // namespace kv
