#pragma once
// Runs the mirroring program as a child process and follows it: each line it
// writes on standard output goes to onLine as it arrives, standard error is
// collected for the failure message, and the child is killed as soon as
// cancelled() answers true. Used on the user-interface thread: it waits at
// most 50 ms at a time, and calls onIdle between waits so the windows stay
// responsive.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::db {

struct ChildRun {
  enum class End {
    Exited,      // exitCode holds the status
    Signalled,   // ended by signal (a crash, or killed from outside)
    Cancelled,   // killed because cancelled() said so
    NotStarted,  // startError says why
  };
  End end = End::NotStarted;
  int exitCode = 0;
  int signal = 0;
  std::string errorOutput;  // the child's standard error (its last 64 KB)
  std::string startError;
};

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::function<void(std::string_view line)>& onLine,
                  const std::function<void()>& onIdle, const std::function<bool()>& cancelled);

}  // namespace kv::db
