/*
 * Supplies the parts of a record set that do not depend on how rows are stored. Access by name
 * resolves to an index through the virtual fieldIndex and then goes to the index overload of the
 * derived class. The updating methods and MoveFirst refuse unless a derived class overrides them.
 */
#include "common/db/recordset.h"

#include "common/db/db_errors.h"

namespace kv::db {
namespace {

[[noreturn]] void readOnly() {
  throw SqlError(err::kReadOnly, "このレコードセットは読み取り専用のため、更新できません。", "", SQLITE_READONLY);
}

}  // namespace

const Value& Recordset::field(const std::string& name) const {
  const int index = fieldIndex(name);
  if (index < 0) throw SqlError(err::kFieldNotFound, "フィールド '" + name + "' がありません。", "", SQLITE_ERROR);
  return field(index);
}

void Recordset::setField(const std::string& name, const Value& value) {
  // The name is resolved first, so an unknown field is reported as such even on a read-only set.
  const int index = fieldIndex(name);
  if (index < 0) throw SqlError(err::kFieldNotFound, "フィールド '" + name + "' がありません。", "", SQLITE_ERROR);
  setField(index, value);
}

void Recordset::AddNew() { readOnly(); }
void Recordset::Edit() { readOnly(); }
void Recordset::setField(int, const Value&) { readOnly(); }
void Recordset::Update() { readOnly(); }
void Recordset::Delete() { readOnly(); }
void Recordset::MoveFirst() { readOnly(); }

}  // namespace kv::db
