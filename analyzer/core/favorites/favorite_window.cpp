/*
 * Small helpers for reading a favorite's record and for building its WHERE text.
 */
#include "analyzer/core/favorites/favorite_window.h"

#include "analyzer/core/favorites/favorite_dialog_values.h"
#include "common/catalog/renaming.h"

namespace kv::analyzer {

WhereText favoriteWhereText(const AnalyzerState& state, const AnalysisWindowModel& window) {
  WhereText where = buildWhereText(state, window, false);
  // The renaming runs only on a text that was built; on a failure the result goes back as it came.
  if (!where.failure) where.text = funDataToThis(state.catalog, where.text);
  return where;
}

std::string fieldTextOr(const db::Recordset& row, const std::string& name, const std::string& whenNull) {
  const db::Value& value = row.field(name);
  return db::isNull(value) ? whenNull : db::toText(value);
}

// Null or a value that is no number gives kNoFavoriteColor. Stored values 4294967295 and -1 both
// come out as -1.
std::int32_t favoriteColor(const db::Recordset& row) {
  const db::Value& value = row.field("色");
  const auto number = db::toNumber(value);
  if (!number) return kNoFavoriteColor;
  // 色 holds a 32-bit colour; a value written unsigned wraps to the same bits.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(*number)));
}

}  // namespace kv::analyzer
