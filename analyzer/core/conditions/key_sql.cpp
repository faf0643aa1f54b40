#include "analyzer/core/conditions/key_sql.h"

#include "analyzer/core/conditions/run_prefix.h"
#include "common/db/sql_literal.h"
#include "common/errors.h"

namespace kv::analyzer {

void subKeySql(const Catalog& catalog, const AnalysisWindowModel& window, std::string& orderBy,
               std::string& select) {
  for (int i = 0; i < kKeySlots; ++i) {
    const std::string& slot = window.txtKomoku[static_cast<std::size_t>(i)];
    if (slot.empty()) continue;
    const cond::PrefixedItem key = cond::splitRunPrefix(slot);
    const auto index = catalog.itemIndex(key.item);
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= catalog.strKey.size())
      throw KvError(err::kInvalidCall,
                    "プロシージャの呼び出し、または引数が不正です。(集計キー \"" + slot + "\" は項目にありません)");
    const std::string expression =
        cond::runExpression(catalog, catalog.strKey[static_cast<std::size_t>(*index)], key.target);
    orderBy += (i == 0 ? " ORDER BY " : ",") + expression;
    // The slot's text names the result column; a catalog item name that is
    // not a plain name (a blank, a leading digit) stands in brackets.
    const std::string column = expression + " AS " + sqlName(slot);
    if (select.find(column) == std::string::npos) select += "," + column;
  }
}

}  // namespace kv::analyzer
