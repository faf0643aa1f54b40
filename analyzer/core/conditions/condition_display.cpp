/*
 * Rebuilds the readable text of a condition from its stored value text. The target is looked at
 * first, since a comparison stores operator, sign and amount whatever the item's type is; for
 * other targets the catalog type decides how the fields are read. Bad indexes end in a KvError and
 * leave the caller's display text untouched.
 */
#include "analyzer/core/conditions/condition_display.h"

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/conditions/run_prefix.h"
#include "analyzer/core/conditions/value_fields.h"
#include "common/errors.h"
#include "common/text/tokens.h"

namespace kv::analyzer {
namespace {

std::string range(const ValueFields& value) { return value[0] + "～" + value[1]; }

// Type 0: the labels of the ticked entries.
std::string tickedLabels(std::string_view data, const ValueFields& value) {
  // Flags and Data entries run in parallel, so an entry is read even for a flag that is not
  // ticked. With flags "0,1" the label therefore comes from the second entry. The first empty flag
  // ends the walk.
  std::string text;
  int dataPosition = 1;
  for (std::size_t i = 0; !value[i].empty(); ++i) {
    const std::string entry = GetToken(data, dataPosition);
    if (value[i] != "1") continue;
    if (!text.empty()) text += ",";
    text += entryLabel(entry);
  }
  return text;
}

std::string comparisonText(const ValueFields& value, int target) {
  const int op = listIndex(value[0]);
  const int sign = listIndex(value[1]);
  if (op < 0 || op >= 6 || sign < 0 || sign > 2)
    throw KvError(err::kSubscript, "インデックスが有効範囲にありません。(比較条件 \"" + value[0] + "," + value[1] + "\")");
  static constexpr const char* kSigns[] = {" ", "+", "-"};
  return std::string("今走　") + cond::kComparisonOperatorSigns[static_cast<std::size_t>(op)] + "　" +
         std::string(cond::runCaptionOf(target)) + "　" + kSigns[sign] + value[2];
}

}  // namespace

void subJoukenDisp(const Catalog& catalog, std::string& display, int itemIndex, std::string_view valueText,
                   int target) {
  // Both arrays are checked because both are indexed below.
  if (itemIndex < 0 || itemIndex >= static_cast<int>(catalog.intType.size()) ||
      itemIndex >= static_cast<int>(catalog.strData.size()))
    throw KvError(err::kSubscript, "インデックスが有効範囲にありません。(条件項目 " + std::to_string(itemIndex) + ")");
  const auto item = static_cast<std::size_t>(itemIndex);
  const ValueFields value(valueText);
  if (cond::isComparisonTarget(target)) {
    display = comparisonText(value, target);
    return;
  }
  switch (catalog.intType[item]) {
    case 0: display = tickedLabels(catalog.strData[item], value); break;
    case 1: case 2: case 3: case 4: case 6: case 7: display = range(value); break;
    case 5: display = (value[1] != "0" ? "[以外]" : "") + value[0]; break;
    case 8: display = value[2] == "1" ? "初出走" : range(value); break;
    case 9:
      display = (value[3] != "0" ? "[全て含む(AND)]" : "") + value[0];
      if (value[2] == "1") display = "[以外]" + display;
      break;
    default: display.clear(); break;
  }
}

}  // namespace kv::analyzer
