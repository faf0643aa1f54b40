#pragma once
// Today's tables of the aggregated favorites: for every runner of today's
// card the group of the stored result it falls into, found by the same key
// labels as the stored analysis, and that group's ten statistics written into
// 「本日の」 + name (ten zeros when no group matches).

#include <string>

#include "analyzer/core/analyzer_state.h"
#include "common/ui/ui.h"

namespace kv::analyzer::syukei {

struct SyukeiTodayResult {
  bool built = false;  // the runners were walked (some may have failed, see errors)
  long runners = 0;    // runners of today's card
  long matched = 0;    // rows holding a group's statistics
  long unmatched = 0;  // rows of ten zeros
  long failed = 0;     // runners without a row (reported)
};

// subSyukeiFavorite2: rebuilds 「本日の」 + strFavoName. Without a 集計お気に入り
// row of that name shows "集計お気に入りが登録されていません" and returns.
// Keys are the filled slots in slot order, each with its own range text. Of
// several matching statistics rows the first the store returns is used. Each
// failing step is reported under "subSyukeiFavorite2" (the progress window
// closes) and the build goes on; when the statistics table or the runner
// query cannot be opened the build of this favorite ends there. The rows are
// replaced in one transaction.
SyukeiTodayResult subSyukeiFavorite2(AnalyzerState& state, const std::string& strFavoName, Ui& ui);

// subSyukeiFavorite: subSyukeiFavorite2 for every row of 集計お気に入り (its
// trimmed 名称), in the order returned. Nothing happens, and nothing is shown,
// when there is no aggregated favorite. Returns the number of favorites built.
int subSyukeiFavorite(AnalyzerState& state, Ui& ui);

}  // namespace kv::analyzer::syukei
