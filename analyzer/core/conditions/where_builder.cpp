#include "analyzer/core/conditions/where_builder.h"

#include "analyzer/core/conditions/value_fields.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

std::string withoutDollar(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text)
    if (c != '$') out.push_back(c);
  return out;
}

std::string buildWhere(const AnalyzerState& state, const AnalysisWindowModel& window, bool stripDollar) {
  std::string where;
  if (!window.txtFavorite.empty())
    where = funFavoWhere(state, window.chkFavoGroup, window.txtFavorite, window.chkFavorite, window.cboHaving[0],
                         window.cboHaving[1]);

  const Grid& grid = window.vaSpread3;
  for (long row = 1; row <= grid.MaxRows() - 1; ++row) {
    if (grid.GetText(cond::kColMask, row) == cond::kMasked) continue;
    const std::string name = grid.GetText(cond::kColName, row);
    const std::string value = grid.GetText(cond::kColValue, row);
    if (name == cond::kExtendedName) {
      if (!where.empty()) where += " AND ";
      where += "(" + (stripDollar ? withoutDollar(value) : value) + ")";
      continue;
    }
    const auto index = state.catalog.itemIndex(name);
    if (!index)
      throw KvError(err::kInvalidCall,
                    "プロシージャの呼び出し、または引数が不正です。(条件 \"" + name + "\" は項目にありません)");
    const std::string targetText = grid.GetText(cond::kColTargetIndex, row);
    subWhereAdd(state.catalog, where, *index, value, targetText.empty() ? 0 : listIndex(targetText));
  }
  return where;
}

}  // namespace

std::string funWhere(const AnalyzerState& state, const AnalysisWindowModel& window, bool stripDollar) {
  try {
    return buildWhere(state, window, stripDollar);
  } catch (const KvError& e) {
    errorLogger().error(e, "funWhere");
  } catch (const std::exception& e) {
    errorLogger().error(ErrorInfo{err::kInvalidCall, e.what()}, "funWhere");
  }
  return {};
}

}  // namespace kv::analyzer
