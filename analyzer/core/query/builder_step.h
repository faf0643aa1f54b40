#pragma once
// One step of a statement builder: a failure is written to the error logger
// under the builder's name and the builder goes on with its next step, so it
// always hands back a text (an incomplete statement then fails where it runs).

#include <exception>
#include <string_view>

#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer::query {

template <typename Step>
void runBuilderStep(std::string_view procedure, Step&& step) {
  try {
    step();
  } catch (const KvError& e) {
    errorLogger().error(e, procedure);
  } catch (const std::exception& e) {
    errorLogger().error(ErrorInfo{err::kInvalidCall, e.what()}, procedure);
  }
}

}  // namespace kv::analyzer::query
