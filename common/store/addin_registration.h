#pragma once
// Rows of the add-in registry Sアドイン管理: the programs of the data service
// look each other up there by ソフトID (column パス holds the program to
// start). A program registers itself by replacing the rows of its id with
// one row.

#include <string>

#include "common/db/connection.h"

namespace kv::store {

struct AddInRow {
  std::string softId;  // ソフトID, e.g. "KVGraph"
  std::string name;    // 名称, shown by the programs that list add-ins
  std::string path;    // パス: the program as it is started
};

// Deletes the rows of row.softId and adds row (起動オプション empty,
// 買い目出力 "0"). Throws SqlError when the table cannot be written.
void registerAddIn(db::Connection& store, const AddInRow& row);

}  // namespace kv::store
