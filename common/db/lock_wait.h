#pragma once
// How a connection waits while another program holds a lock on its database.
//
// Outside a LockWaitScope a statement waits in silence up to its connection's
// own limit, then fails as locked. Inside one (start-up and the store
// maintenance, which must not end half-way without saying why) it waits up
// to the scope's limit instead: after a moment it shows on the progress
// window what it waits for, lets window events run and stops waiting as soon
// as the user presses the cancel button. The statement then fails as locked
// and the scope tells why the wait ended.
//
// User interface thread only. Scopes nest; the innermost one counts. Window
// events run while a scope waits, inside SQLite's busy handler: a scope is
// for work during which no window uses the database (start-up, the
// maintenance command).

#include <chrono>
#include <string>

namespace kv {
class Ui;
}

namespace kv::db {

enum class LockWaitEnd {
  None,       // no wait has failed
  Cancelled,  // the user pressed the cancel button
  TimedOut,   // the other program held the lock longer than the scope waits
};

class LockWaitScope {
 public:
  LockWaitScope(Ui& ui, std::chrono::milliseconds limit);
  ~LockWaitScope();
  LockWaitScope(const LockWaitScope&) = delete;
  LockWaitScope& operator=(const LockWaitScope&) = delete;

  // How the latest failed wait ended.
  LockWaitEnd lastFailure() const { return lastFailure_; }
  // True once when the waiting notice has replaced the progress label since
  // the last call: the caller shows its own label again.
  bool takeNoticeShown();

  // The innermost scope, or nullptr.
  static LockWaitScope* current();

 private:
  friend class LockWait;

  Ui& ui_;
  std::chrono::milliseconds limit_;
  LockWaitScope* previous_;
  bool noticeShown_ = false;
  LockWaitEnd lastFailure_ = LockWaitEnd::None;
};

// The busy handling of one connection: one wait runs from the first busy
// report of a statement until it goes through or the wait gives up.
class LockWait {
 public:
  // ownLimit: how long the connection waits outside a scope. With
  // useScope false the scope is ignored (a quick look that its caller
  // repeats itself).
  LockWait(std::string path, std::chrono::milliseconds ownLimit, bool useScope)
      : path_(std::move(path)), ownLimit_(ownLimit), useScope_(useScope) {}
  void setLimit(std::chrono::milliseconds ownLimit, bool useScope) {
    ownLimit_ = ownLimit;
    useScope_ = useScope;
  }

  // SQLite's busy handler: `count` earlier busy reports of this statement.
  // Sleeps a little and returns 1 to try again, or 0 to give up.
  static int onBusy(void* lockWait, int count);

 private:
  bool keepWaiting(int count);

  std::string path_;
  std::chrono::milliseconds ownLimit_;
  bool useScope_;
  std::chrono::steady_clock::time_point start_{};
};

// The progress label shown while waiting for the database at path.
std::string lockWaitNotice(const std::string& path);

}  // namespace kv::db
