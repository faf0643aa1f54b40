#pragma once
// Another program holding the store: kvtest_store_holder started on it with a
// read or a write transaction open, or holding it exclusively. The transaction is held until release()
// (or the object's end), or until `seconds` have passed, whichever is first.

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/app_folder.h"

namespace kv::test {

class HeldStore {
 public:
  enum class Mode { Read, Write, Exclusive };

  HeldStore(const std::string& holder, const std::string& store, Mode mode, int seconds)
      : releaseFile_(store + ".release") {
    const std::string command = shellQuoted(holder) + " " + shellQuoted(store) + " " +
                                modeWord(mode) + " " + shellQuoted(releaseFile_) + " " +
                                std::to_string(seconds);
    pipe_ = ::popen(command.c_str(), "r");
    char line[256] = {};
    if (pipe_ && std::fgets(line, sizeof line, pipe_)) answer_ = line;
  }
  ~HeldStore() { release(); }
  HeldStore(const HeldStore&) = delete;
  HeldStore& operator=(const HeldStore&) = delete;

  // True once the holder has its transaction open; else what it said.
  bool ready() const { return answer_ == "ready\n"; }
  const std::string& answer() const { return answer_; }

  // Ends the transaction and waits for the holder; its exit status.
  int release() {
    if (!pipe_) return status_;
    std::ofstream(releaseFile_).put('\n');
    const int status = ::pclose(pipe_);
    pipe_ = nullptr;
    std::remove(releaseFile_.c_str());
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }

 private:
  static const char* modeWord(Mode mode) {
    switch (mode) {
      case Mode::Write: return "write";
      case Mode::Exclusive: return "exclusive";
      default: return "read";
    }
  }

  std::string releaseFile_;
  FILE* pipe_ = nullptr;
  std::string answer_;
  int status_ = -1;
};

}  // namespace kv::test
