#pragma once
// The no-late-info copy: お気に入り直前なし is rebuilt with one row per
// favorite whose conditions still say something once the just-before-race
// (直前情報) rows on today's race (今走 and the comparisons with a past run)
// are left out. Today's favorites read it for races whose just-before-race
// data is not out yet.

#include <optional>
#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/conditions/where_builder.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

struct ChokuConvertOutcome {
  int converted = 0;  // rows written to お気に入り直前なし
  int skipped = 0;    // favorites left out: nothing remained of their WHERE text
  int refused = 0;    // favorites left out: their WHERE text cannot be built
};

// The message for a favorite whose every condition was late information.
std::string chokuEmptyWhereMessage(const std::string& group, const std::string& name);
// The message for a favorite whose WHERE text cannot be built (naming the row).
std::string chokuWhereFailureMessage(const std::string& group, const std::string& name, const WhereFailure& failure);

// subChokuConvert: empties お気に入り直前なし, then writes, per favorite of
// お気に入り in the store's order: 名称, グループ名, 表示, the unchanged 条件,
// the WHERE text without the late-information rows (today's table names),
// the statistics stored in its condition text, the comment (the favorite's
// コメント, else the one in its condition text), 直前省略有無 (a row was left
// out) and 作者名 copied from the favorite, so that today's favorites narrowed
// by author find the same favorites in both tables. A favorite with nothing
// left shows chokuEmptyWhereMessage and is not written; one whose WHERE text
// cannot be built shows chokuWhereFailureMessage and is not written either,
// so today's favorites never run it as "every runner". 登録日時 and 色 are not
// written. No transaction: on a store failure (SqlError, thrown) the rows
// written so far stay.
ChokuConvertOutcome subChokuConvert(AnalyzerState& state, Ui& ui);

inline constexpr const char* kChokuConvertQuestion = "直前なしモードの一括変換を行いますか？";
inline constexpr const char* kChokuConvertProgress = "直前なしモードに変換中です";

// The main window's "直前なしモード一括変換": asks kChokuConvertQuestion and
// on Yes converts under the progress window. Nothing when declined or when the conversion failed (the
// failure is written to the error log under "mnu_ChokuHen"; rows written
// before it stay).
std::optional<ChokuConvertOutcome> mnu_ChokuHen(AnalyzerState& state, Ui& ui);

}  // namespace kv::analyzer
