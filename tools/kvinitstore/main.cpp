// kvinitstore OUT: writes the empty store the analyzer ships with. Its tables
// have the shape of the first release, so every fresh install goes through
// the whole schema upgrade of start-up.

#include <iostream>

#include "common/db/connection.h"
#include "common/db/transaction.h"
#include "common/errors.h"
#include "common/store/store_tables.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kvinitstore OUT.mdb\n";
    return 2;
  }
  try {
    auto db = kv::db::Connection::create(argv[1]);
    kv::db::Transaction transaction(*db);
    for (const auto& sql : kv::store::initialStoreStatements()) db->Execute(sql);
    transaction.commit();
    db->Close();
  } catch (const kv::KvError& e) {
    std::cerr << "kvinitstore: " << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
