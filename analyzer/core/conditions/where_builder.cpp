/*
 * Builds the WHERE text of a condition set and turns exceptions on the way into a WhereFailure
 * that names the part at fault. appendParts does the building and keeps `current` up to date;
 * failureOf runs it, catches, logs and returns the failure. pairBetFavoriteFailure sends the
 * pair-bet favorite through the same wrapper, so both kinds of failure look alike to callers.
 */
#include "analyzer/core/conditions/where_builder.h"

#include "analyzer/core/conditions/value_fields.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

// "$" is a single byte that cannot occur inside a multi-byte UTF-8 character, so filtering byte by
// byte leaves Japanese text intact.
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
  return "条件名＝［" + grid.text(cond::kColName, row) + "］、対象＝［" + grid.text(cond::kColTarget, row) + "］";
}

// A favorite reference to nothing cannot stand for "every runner": the set
// would then select more than the user asked for.
void requireStoredFavorites(long found, bool group) {
  if (found == 0)
    throw KvError(err::kInvalidCall,
                  group ? "このグループのお気に入りは登録されていません" : "このお気に入りは登録されていません");
}

// The favorite reference's part.
std::string favoriteReferenceWhere(const AnalyzerState& state, const AnalysisWindowModel& window) {
  long found = 0;
  std::string text = funFavoWhere(state, window.chkFavoGroup, window.txtFavorite, window.chkFavorite,
                                   window.cboHaving[0], window.cboHaving[1], &found);
  requireStoredFavorites(found, window.chkFavoGroup);
  return text;
}

// Runs build; a failure is written to the error logger under "funWhere",
// naming the part `current` held when it threw.
template <typename Build>
std::optional<WhereFailure> failureOf(Build&& build) {
  std::string current;
  std::optional<WhereFailure> failure;
  try {
    build(current);
    return std::nullopt;
  } catch (const KvError& e) {
    // KvError is handled first to keep its own number and description; other standard exceptions
    // are reported as kInvalidCall with their what() text.
    failure = WhereFailure{current, e.info()};
  } catch (const std::exception& e) {
    failure = WhereFailure{current, {err::kInvalidCall, e.what()}};
  }
  ErrorInfo logged = failure->error;
  // The row goes into a copy made for the log. The returned error stays as thrown, because
  // whereFailureMessage puts the row in front itself and would otherwise show it twice.
  logged.description += " (" + failure->row + ")";
  errorLogger().error(logged, "funWhere");
  return failure;
}

// Appends every part; `current` names the part being built when one throws.
void appendParts(const AnalyzerState& state, const AnalysisWindowModel& window, bool stripDollar, std::string& where,
                 std::string& current) {
  if (!window.txtFavorite.empty()) {
    current = favoriteReferenceRow(window);
    where = favoriteReferenceWhere(state, window);
  }

  const Grid& grid = window.vaSpread3;
  // The last grid row is not read as a condition: a rowCount of 3 gives rows 1 and 2, and a
  // rowCount of 1 gives none.
  for (long row = 1; row <= grid.rowCount() - 1; ++row) {
    if (grid.text(cond::kColMask, row) == cond::kMasked) continue;
    // Set before the row's value is interpreted, so that an exception below is reported against
    // this row and not the previous part.
    current = conditionRow(grid, row);
    const std::string name = grid.text(cond::kColName, row);
    const std::string value = grid.text(cond::kColValue, row);
    if (name == cond::kExtendedName) {
      if (!where.empty()) where += " AND ";
      where += "(" + (stripDollar ? withoutDollar(value) : value) + ")";
      continue;
    }
    const auto index = state.catalog.itemIndex(name);
    if (!index)
      throw KvError(err::kInvalidCall,
                    "プロシージャの呼び出し、または引数が不正です。(条件 \"" + name + "\" は項目にありません)");
    const std::string targetText = grid.text(cond::kColTargetIndex, row);
    // An empty target index counts as 0, the current run; other text must convert to a number, or
    // listIndex throws and the build fails.
    subWhereAdd(state.catalog, where, *index, value, targetText.empty() ? 0 : listIndex(targetText));
  }
}

}  // namespace

std::string whereFailureMessage(const WhereFailure& failure) {
  return "条件からＷＨＥＲＥ文を作成できません。" + failure.row + "：" + failure.error.description;
}

WhereText buildWhereText(const AnalyzerState& state, const AnalysisWindowModel& window, bool stripDollar) {
  WhereText result;
  result.failure = failureOf([&](std::string& current) { appendParts(state, window, stripDollar, result.text, current); });
  // appendParts writes straight into result.text, so a failure in a later row leaves the earlier
  // conditions there. Kept, they would select more runners than the full set.
  if (result.failure) result.text.clear();
  return result;
}

std::optional<WhereFailure> pairBetFavoriteFailure(const AnalyzerState& state, const AnalysisWindowModel& window) {
  const AnalysisKind kind = window.analysisKind();
  if ((kind != AnalysisKind::PairPartnerFlow && kind != AnalysisKind::PairAxisFlow) || window.txtJiku.empty())
    return std::nullopt;
  return failureOf([&](std::string& current) {
    current = window.lblJiku + "＝［" + window.txtJiku + "］";
    long found = 0;
    // The returned text is dropped; the call is made for the count in `found` and for the errors
    // it may raise. With the race level off, the empty HAVING arguments are ignored.
    funFavoWhere(state, window.chkJikuGroup, window.txtJiku, false, "", "", &found);
    requireStoredFavorites(found, window.chkJikuGroup);
  });
}

std::string funWhere(const AnalyzerState& state, const AnalysisWindowModel& window, bool stripDollar) {
  return buildWhereText(state, window, stripDollar).text;
}

}  // namespace kv::analyzer
