/*
 * Moving a subscription empties its source, so only one object is left to unsubscribe the sink.
 */
#include "common/log/log_subscription.h"

#include <utility>

#include "common/log/error_logger.h"

namespace kv {

LogSubscription::LogSubscription(LogSubscription&& other) noexcept
    : logger_(std::exchange(other.logger_, nullptr)), id_(other.id_) {}

LogSubscription& LogSubscription::operator=(LogSubscription&& other) noexcept {
  if (this != &other) {
    // The subscription held so far must end before its id is overwritten.
    end();
    logger_ = std::exchange(other.logger_, nullptr);
    id_ = other.id_;
  }
  return *this;
}

void LogSubscription::end() {
  if (logger_) std::exchange(logger_, nullptr)->unsubscribe(id_);
}

}  // namespace kv
