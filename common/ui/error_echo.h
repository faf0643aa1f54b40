#pragma once
// The batch commands' echo of the error log: while it lives, every error
// entry (not the notices) written to the error logger is printed at once to
// standard error as "program: エラー n [procedure] text".

#include <string>

#include "common/log/log_subscription.h"

namespace kv {

class ErrorEcho {
 public:
  explicit ErrorEcho(std::string program);
  ErrorEcho(const ErrorEcho&) = delete;
  ErrorEcho& operator=(const ErrorEcho&) = delete;

 private:
  std::string program_;
  LogSubscription subscription_;
};

}  // namespace kv
