#include "analyzer/core/conditions/where_builder.h"

#include "analyzer/core/conditions/value_fields.h"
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

std::string favoriteReferenceRow(const AnalysisWindowModel& window) {
  return std::string(window.chkFavoGroup ? "お気に入りグループ指定" : "お気に入り指定") + "＝［" + window.txtFavorite +
         "］";
}

std::string conditionRow(const Grid& grid, long row) {
  return "条件名＝［" + grid.GetText(cond::kColName, row) + "］、対象＝［" + grid.GetText(cond::kColTarget, row) + "］";
}

// The favorite reference's part. A reference to nothing cannot stand for
// "every runner": the set would then select more than the user asked for.
std::string favoriteReferenceWhere(const AnalyzerState& state, const AnalysisWindowModel& window) {
  long found = 0;
  std::string text = funFavoWhere(state, window.chkFavoGroup, window.txtFavorite, window.chkFavorite,
                                   window.cboHaving[0], window.cboHaving[1], &found);
  if (found == 0)
    throw KvError(err::kInvalidCall, window.chkFavoGroup ? "このグループのお気に入りは登録されていません"
                                                         : "このお気に入りは登録されていません");
  return text;
}

// Appends every part; `current` names the part being built when one throws.
void appendParts(const AnalyzerState& state, const AnalysisWindowModel& window, bool stripDollar, std::string& where,
                 std::string& current) {
  if (!window.txtFavorite.empty()) {
    current = favoriteReferenceRow(window);
    where = favoriteReferenceWhere(state, window);
  }

  const Grid& grid = window.vaSpread3;
  for (long row = 1; row <= grid.MaxRows() - 1; ++row) {
    if (grid.GetText(cond::kColMask, row) == cond::kMasked) continue;
    current = conditionRow(grid, row);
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
}

}  // namespace

std::string whereFailureMessage(const WhereFailure& failure) {
  return "条件からＷＨＥＲＥ文を作成できません。" + failure.row + "：" + failure.error.description;
}

WhereText buildWhereText(const AnalyzerState& state, const AnalysisWindowModel& window, bool stripDollar) {
  WhereText result;
  std::string current;
  try {
    appendParts(state, window, stripDollar, result.text, current);
    return result;
  } catch (const KvError& e) {
    result.failure = WhereFailure{current, e.info()};
  } catch (const std::exception& e) {
    result.failure = WhereFailure{current, {err::kInvalidCall, e.what()}};
  }
  result.text.clear();
  ErrorInfo logged = result.failure->error;
  logged.description += " (" + result.failure->row + ")";
  errorLogger().error(logged, "funWhere");
  return result;
}

std::string funWhere(const AnalyzerState& state, const AnalysisWindowModel& window, bool stripDollar) {
  return buildWhereText(state, window, stripDollar).text;
}

}  // namespace kv::analyzer
