#include "common/db/lock_wait.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "common/ui/ui.h"

namespace kv::db {
namespace {

// A commit of another program is usually over within this time; only a
// longer wait is worth telling the user about.
constexpr std::chrono::milliseconds kNoticeAfter{300};
// Sleep between attempts: short enough that the lock is taken soon after it
// is free, and that the cancel button answers at once.
constexpr std::chrono::milliseconds kPollInterval{20};

LockWaitScope*& innermost() {
  static LockWaitScope* scope = nullptr;
  return scope;
}

}  // namespace

std::string lockWaitNotice(const std::string& path) {
  return "他のプログラムがデータベースを使用中です。終わるのを待っています\n（" + path +
         "）\n中止するときはキャンセルを押して下さい";
}

LockWaitScope::LockWaitScope(Ui& ui, std::chrono::milliseconds limit)
    : ui_(ui), limit_(limit), previous_(innermost()) {
  innermost() = this;
}

LockWaitScope::~LockWaitScope() { innermost() = previous_; }

LockWaitScope* LockWaitScope::current() { return innermost(); }

bool LockWaitScope::takeNoticeShown() { return std::exchange(noticeShown_, false); }

int LockWait::onBusy(void* lockWait, int count) { return static_cast<LockWait*>(lockWait)->keepWaiting(count) ? 1 : 0; }

bool LockWait::keepWaiting(int count) {
  const auto now = std::chrono::steady_clock::now();
  LockWaitScope* scope = useScope_ ? LockWaitScope::current() : nullptr;
  if (count == 0) {
    start_ = now;
    if (scope) scope->lastFailure_ = LockWaitEnd::None;
  }
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
  const std::chrono::milliseconds limit = scope ? scope->limit_ : ownLimit_;

  if (waited >= limit) {
    if (scope) scope->lastFailure_ = LockWaitEnd::TimedOut;
    return false;
  }
  if (scope && waited >= kNoticeAfter) {
    if (!scope->noticeShown_) {
      scope->ui_.progressLabel(lockWaitNotice(path_));
      scope->noticeShown_ = true;
    }
    scope->ui_.doEvents();
    if (scope->ui_.progressCancelled()) {
      scope->lastFailure_ = LockWaitEnd::Cancelled;
      return false;
    }
  }
  std::this_thread::sleep_for(std::min(kPollInterval, limit - waited));
  return true;
}

}  // namespace kv::db
