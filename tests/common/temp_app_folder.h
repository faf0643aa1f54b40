#pragma once
// A fresh temporary folder that serves as both the program folder
// (KV_APPDIR) and the Windows folder (KV_WINDIR) of one test, with a fresh
// error logger. Everything goes away (and the variables come back) at the end.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/log/error_logger.h"
#include "common/text/cp932.h"

namespace kv::test {

class TempAppFolder {
 public:
  TempAppFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    for (const char* name : {"KV_APPDIR", "KV_WINDIR"}) {
      const char* old = getenv(name);
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      setenv(name, path_.c_str(), 1);
    }
    errorLogger().reset();
  }
  ~TempAppFolder() {
    errorLogger().reset();
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempAppFolder(const TempAppFolder&) = delete;
  TempAppFolder& operator=(const TempAppFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Writes UTF-8 lines as a CP932 file with CR LF; gives its path.
  std::string writeCp932(const std::string& name, const std::vector<std::string>& lines) const {
    writeCp932Lines(file(name), lines);
    return file(name);
  }

 private:
  std::string path_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The errors the logger received during the test (notices left out).
inline std::vector<ErrorLogger::Entry> loggedErrors() {
  std::vector<ErrorLogger::Entry> errors;
  for (const auto& entry : errorLogger().entries())
    if (!entry.notice) errors.push_back(entry);
  return errors;
}

}  // namespace kv::test
