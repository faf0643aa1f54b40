#pragma once
// The rows of a display query held for the text outputs: the column names
// (the items) and each row's values, in the order the query returned them.

#include <string>
#include <string_view>
#include <vector>

#include "common/db/connection.h"
#include "common/db/value.h"

namespace kv::favorites {

struct DisplayRows {
  std::vector<std::string> columns;
  std::vector<std::vector<db::Value>> rows;

  // The column that shows the item (by name, or the same name in the other
  // width: "R" finds Ｒ); -1 when none does.
  int column(std::string_view item) const;
};

// Throws SqlError when the query cannot be run.
DisplayRows readDisplayRows(db::Connection& store, const std::string& sql);

}  // namespace kv::favorites
