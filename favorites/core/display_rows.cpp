/*
 * Copies a whole query result into memory, so it can be read by item and row after the record set
 * is gone.
 */
#include "favorites/core/display_rows.h"

#include "favorites/core/item_names.h"

namespace kv::favorites {

// The index also fits each row, since readDisplayRows fills names and values in field order.
int DisplayRows::column(std::string_view item) const { return findItemName(columns, item); }

DisplayRows readDisplayRows(db::Connection& store, const std::string& sql) {
  DisplayRows out;
  auto rs = store.openSnapshot(sql);
  for (int i = 0; i < rs->fieldCount(); ++i) out.columns.push_back(rs->fieldName(i));
  for (; !rs->eof(); rs->MoveNext()) {
    std::vector<db::Value>& row = out.rows.emplace_back();
    row.reserve(out.columns.size());
    for (int i = 0; i < rs->fieldCount(); ++i) row.push_back(rs->field(i));
  }
  return out;
}

}  // namespace kv::favorites
