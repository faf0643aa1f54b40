#pragma once
// お気に入り and お気に入り直前なし with the columns start-up adds, in a store
// of the tests' (or the fuzz targets') own.

#include <string>

#include "common/db/connection.h"
#include "common/store/store_tables.h"

namespace kv::test {

inline void createFavoriteTables(db::Connection& store) {
  for (const std::string& sql : store::initialStoreStatements())
    if (sql.find("TABLE お気に入り") != std::string::npos) store.Execute(sql);
  store.Execute("ALTER TABLE お気に入り ADD COLUMN 表示 BIT");
  for (const auto& c : store::favoriteResultColumns())
    store.Execute(std::string("ALTER TABLE お気に入り ADD COLUMN ") + c.name + " " + c.sqlType);
  store.Execute("ALTER TABLE お気に入り ADD COLUMN 色 LONG");
  store.Execute("ALTER TABLE お気に入り ADD COLUMN 登録日時 DATETIME");
  store.Execute("ALTER TABLE お気に入り ADD COLUMN 作者名 CHAR(50)");
  store.Execute("ALTER TABLE お気に入り直前なし ADD COLUMN 作者名 CHAR(50)");
}

}  // namespace kv::test
