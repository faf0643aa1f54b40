#pragma once
// A subscription to the error logger's entries: while it lives, its sink is
// called with every entry written. Ending it (or destroying it) stops the
// calls. Move-only; owned by whoever wants the entries (a batch command that
// echoes errors, a window that lists them).

#include <cstdint>

namespace kv {

class ErrorLogger;

class LogSubscription {
 public:
  LogSubscription() = default;
  LogSubscription(ErrorLogger& logger, std::uint64_t id) : logger_(&logger), id_(id) {}
  ~LogSubscription() { end(); }
  LogSubscription(LogSubscription&& other) noexcept;
  LogSubscription& operator=(LogSubscription&& other) noexcept;
  LogSubscription(const LogSubscription&) = delete;
  LogSubscription& operator=(const LogSubscription&) = delete;

  void end();

 private:
  ErrorLogger* logger_ = nullptr;
  std::uint64_t id_ = 0;
};

}  // namespace kv
