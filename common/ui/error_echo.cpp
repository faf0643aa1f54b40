/*
 * Prints error log entries to standard error through a logger subscription.
 */
#include "common/ui/error_echo.h"

#include <iostream>

#include "common/log/error_logger.h"

namespace kv {

// program_ is declared before subscription_, so it is ready before the callback can use it.
ErrorEcho::ErrorEcho(std::string program)
    : program_(std::move(program)), subscription_(errorLogger().subscribe([this](const ErrorLogger::Entry& entry) {
        if (entry.notice) return;
        std::cerr << program_ << ": エラー " << entry.error.number << " [" << entry.procedure << "] "
                  << entry.error.description << '\n';
      })) {}

}  // namespace kv
