// kvtest_store_holder STORE read|write|exclusive RELEASE_FILE SECONDS
// Opens the store as the suite's programs do, begins a read transaction (and
// reads お気に入り) or a write transaction (and inserts a favorite), prints
// "ready" and holds it until RELEASE_FILE exists or SECONDS have passed.
// A write is rolled back, so the store is as it was before. "exclusive" is a
// write that holds the file itself locked, as a program that opened the
// store exclusively does: nobody else can even read it meanwhile.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/db/connection.h"
#include "common/db/raw_sql.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string store = argv[1], mode = argv[2], release = argv[3];
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::stol(argv[4]));
  try {
    auto db = kv::db::Connection::open(store);
    if (mode == "exclusive") kv::db::executeRaw(db->handle(), "PRAGMA locking_mode = EXCLUSIVE");
    if (mode == "write" || mode == "exclusive") {
      db->BeginTrans();
      db->Execute("INSERT INTO お気に入り (名称, グループ名) VALUES ('保持中', '保持中')");
    } else {
      kv::db::executeRaw(db->handle(), "BEGIN");
      kv::db::Statement read = db->prepare("SELECT COUNT(*) FROM お気に入り");
      read.step();
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (!std::filesystem::exists(release) && std::chrono::steady_clock::now() < until) ::usleep(10000);
    if (mode == "write" || mode == "exclusive")
      db->Rollback();
    else
      kv::db::executeRaw(db->handle(), "COMMIT");
  } catch (const std::exception& e) {
    std::printf("failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
