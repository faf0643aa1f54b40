// kvtest_log_writer LOG COUNT LOGMAX NAME GO_FILE
// Waits until GO_FILE exists (so that several writers start together), then
// writes COUNT error entries "NAME-0" … through the error logger to LOG, with
// LogMax LOGMAX and the program name NAME.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/log/error_logger.h"

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  const std::string log = argv[1], name = argv[4], go = argv[5];
  const long count = std::stol(argv[2]);
  while (!std::filesystem::exists(go)) ::usleep(1000);

  kv::ErrorLogger& logger = kv::errorLogger();
  logger.LogFileName = log;
  logger.LogMax = std::stol(argv[3]);
  logger.LogAppName = name;
  for (long i = 0; i < count; ++i) logger.error(kv::ErrorInfo{i, name + "-" + std::to_string(i)}, "writer");
  return 0;
}
