#pragma once
// A program of the suite started as a child in a process group of its own,
// so that a kill reaches it together with whatever it started (the mirror
// program), as when the machine or the user ends it without warning.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace kv::test {

using Environment = std::vector<std::pair<std::string, std::string>>;

class ChildProcess {
 public:
  // Starts program (a path, or a name looked up in PATH) with args in folder, with these variables added to the
  // environment, its output and errors into outputFile.
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const Environment& environment,
               const std::string& folder, const std::string& outputFile);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // True while the program runs (it is not waited for).
  bool running();

  // Waits `delay`, then sends SIGKILL to the whole group. False when the
  // program had ended by itself before that.
  bool killAfter(std::chrono::microseconds delay);
  // Waits for the end; the exit code, or -1 after a signal.
  int wait();

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

// Runs a program to its end; its exit code (-1 after a signal).
int runToEnd(const std::string& program, const std::vector<std::string>& args, const Environment& environment,
             const std::string& folder, const std::string& outputFile);

}  // namespace kv::test
