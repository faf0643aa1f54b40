#pragma once
// Adding the analysis of a window as a favorite: the add command's checks,
// the favorites dialog, and subFavoAdd, which writes the row.

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/favorites/favorite_dialog_values.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

inline constexpr const char* kDateRangeQuestion =
    "条件に日付の範囲が指定されています。この範囲以外では「本日のお気に入り」に表示されません。"
    "範囲の終わりの指定を９９９９年に変更しますか？";
inline constexpr const char* kNoAnalysisQuestion = "分析実行を行っていません。本当にお気に入りに追加しますか？";
inline constexpr const char* kKeysRefused = "集計キーが指定されているものはお気に入りに追加できません";
inline constexpr const char* kOverwriteQuestion = "既に登録されています。上書きしますか？";

enum class FavoAddOutcome {
  NotApplicable,  // not a single-horse analysis: the command does nothing
  Refused,        // aggregation keys, or No to the no-analysis question
  Cancelled,      // the dialog was cancelled
  Declined,       // No to the overwrite question
  Stored,
  Failed,         // a store failure, written to the error log under "mnuFavoAdd", a condition set
                  // whose WHERE text cannot be built (shown naming its row, logged under "funWhere"),
                  // or a name, group or author the files cannot hold (shown)
};

// The add command (menu and toolbar) on an analysis window: the masked-row
// warning and the 今走 年月/開催日 range question over the condition rows up
// to the first masked row, the analysis checks, the dialog in add mode with
// the window caption as proposed name, then subFavoAdd.
FavoAddOutcome mnuFavoAdd(AnalyzerState& state, AnalysisWindowModel& window, FavoriteDialogValues& values,
                          const FavoriteDialog& dialog, Ui& ui);

// The same on closing a changed window, after the user chose to keep it as a
// favorite: the masked-row warning (no date question), the analysis checks,
// the dialog and subFavoAdd, whatever the analysis kind. True when the window
// may close (the favorite was stored).
bool favoAddOnClose(AnalyzerState& state, AnalysisWindowModel& window, FavoriteDialogValues& values,
                    const FavoriteDialog& dialog, Ui& ui);

// subFavoAdd: writes (or, after Yes to kOverwriteQuestion, overwrites) the
// favorite named values.strFavoName from the window: the window's caption
// becomes the name, its condition text (masked rows left out, with the
// warning), the WHERE text in today's names, the statistics of result row 1,
// comment, author, time stamp and the dialog's group, flag and colour.
// Clears the window's changed flag. False when the overwrite was declined
// (nothing written). A name, group or author that favoriteTextProblem
// refuses throws FavoriteTextError, and a condition set whose WHERE text
// cannot be built throws WhereBuildError, before anything is asked or
// written; store failures throw (SqlError); the caller reports them.
bool subFavoAdd(AnalyzerState& state, AnalysisWindowModel& window, const FavoriteDialogValues& values, Ui& ui);

}  // namespace kv::analyzer
