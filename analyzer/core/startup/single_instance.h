#pragma once
// Refuses a second running analyzer: the first instance holds an exclusive
// lock on a file in its program folder for as long as it runs. The lock goes
// with the process, so a crashed instance never blocks the next start.

#include <string>

namespace kv::analyzer {

class SingleInstanceLock {
 public:
  SingleInstanceLock() = default;
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // True when this process now holds the lock (or already did); false when
  // another process holds it. A lock file that cannot be created at all does
  // not stop the program: it then runs unguarded.
  bool acquire(const std::string& lockPath);
  void release();

 private:
  int fd_ = -1;
};

}  // namespace kv::analyzer
