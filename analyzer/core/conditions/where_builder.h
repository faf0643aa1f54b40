#pragma once
// The WHERE text of an analysis window's condition set: the favorite
// reference first, then every unmasked condition row of vaSpread3.
// Also gathers the other condition builders for their callers.

#include <optional>
#include <string>
#include <utility>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/conditions/condition_display.h"
#include "analyzer/core/conditions/condition_fragment.h"
#include "analyzer/core/conditions/favorite_where.h"
#include "analyzer/core/conditions/key_sql.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/errors.h"

namespace kv::analyzer {

// Why a condition set has no WHERE text: the part that failed, as the user
// sees it ("条件名＝［距離］、対象＝［前走］", or "お気に入り指定＝［名称］" for
// the favorite reference), and the error written to the log.
struct WhereFailure {
  std::string row;
  ErrorInfo error;
};

// The WHERE text of a condition set, or why it could not be built.
struct WhereText {
  std::string text;  // "" when there is no condition, and when the build failed
  std::optional<WhereFailure> failure;
};

// The text shown when a condition set cannot be used (analysed, stored as a
// favorite, converted): names the failing row and the error.
std::string whereFailureMessage(const WhereFailure& failure);

// A condition set that cannot be used, thrown by the favorite commands that
// meet one; the message is whereFailureMessage.
class WhereBuildError : public KvError {
 public:
  explicit WhereBuildError(WhereFailure failure)
      : KvError(failure.error.number, whereFailureMessage(failure)), failure_(std::move(failure)) {}
  const WhereFailure& failure() const { return failure_; }

 private:
  WhereFailure failure_;
};

// Builds the WHERE text without the word WHERE. Extended rows are appended in
// parentheses, without their "$" marks when stripDollar is true (queries,
// exports) and with them when false (favorites, whose text funDataToThis
// later renames). The build fails on an unknown item name, an unreadable
// value text, a failing favorite lookup, and a favorite reference that names
// no stored favorite (its runners cannot be told); the failure is written to
// the error logger under "funWhere", naming the row, and the text is "".
WhereText buildWhereText(const AnalyzerState& state, const AnalysisWindowModel& window, bool stripDollar);

// The pair-bet favorite of a flow (txtJiku of kinds 2 and 3): the axis or
// the partners come from it, so a name that holds no stored favorite (or a
// group that holds none) is a failure like an unknown favorite reference,
// named by the field's label (lblJiku) and logged under "funWhere". Nothing
// for the other kinds and for an empty name.
std::optional<WhereFailure> pairBetFavoriteFailure(const AnalyzerState& state, const AnalysisWindowModel& window);

// funWhere: the text of buildWhereText, "" after a failure (logged). For the
// callers that only show or copy the text; whoever analyses or stores a
// condition set asks buildWhereText, so a failure never counts as "no
// condition".
std::string funWhere(const AnalyzerState& state, const AnalysisWindowModel& window, bool stripDollar);

}  // namespace kv::analyzer
