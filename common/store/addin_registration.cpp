/*
 * Registers an add-in by clearing its ソフトID and then appending one fresh row through a dynaset
 * opened with the same Where clause, so repeated calls do not pile up rows.
 */
#include "common/store/addin_registration.h"

#include "common/db/sql_literal.h"

namespace kv::store {

void registerAddIn(db::Connection& store, const AddInRow& row) {
  const std::string where = " Where ソフトID=" + sqlQuoted(row.softId);
  store.Execute("delete * from Sアドイン管理" + where);
  auto rs = store.openDynaset("select * from Sアドイン管理" + where);
  rs->AddNew();
  rs->setField("ソフトID", row.softId);
  rs->setField("名称", row.name);
  rs->setField("パス", row.path);
  rs->setField("起動オプション", std::string());
  rs->setField("買い目出力", std::string("0"));
  rs->Update();
}

}  // namespace kv::store
