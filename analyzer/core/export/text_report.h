#pragma once
// The text reports of an analysis window ("分析結果をテキストでコピー"): the
// author, the conditions and the result grid in fixed-width columns, for
// pasting into mail and notes. Lines end with CR LF.
//
//   お気に入り名称：<caption>
//   作者名：<author>
//   [条件]
//   <name>(<target>) = <display>        one per unmasked condition row
//   <key rule><91 hyphens (full) | 45 (short)>
//   <key header>件数 １着 ２着 ３着 着外  勝率  連対率 複勝率 …
//   <the rule again>
//   <one line per result row>
//
// Key columns: one per non-empty key slot, its text padded with blanks to
// 10 bytes of code page 932 (a full-width character counts 2; never cut),
// "----------" in the key rule. Statistics follow, each right-aligned by
// blanks to its width in characters (never cut) and followed by one blank:
//   件数 １着 ２着 ３着 着外   cell text, width 4
//   勝率 連対率 複勝率          value "##0.0" + "%", width 6
//   単回収率 複回収率           value "##0.0" + "%", width 8     (full only)
//   単平均 / 複平均             value "##0", width 6               (full only)
//   単最高 / 複最高             cell text, width 6                 (full only)
// The grid is read by position: the statistics are the columns after the
// key columns, as the single-horse analysis lays them out.

#include <string>

#include "analyzer/core/model/analysis_window_model.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

// The reports as text.
std::string funTextReportFull(const AnalysisWindowModel& window);
std::string funTextReportShort(const AnalysisWindowModel& window);

// subTextCopyFull / subTextCopyShort: put the report on the clipboard,
// replacing its content.
void subTextCopyFull(const AnalysisWindowModel& window, Ui& ui);
void subTextCopyShort(const AnalysisWindowModel& window, Ui& ui);

}  // namespace kv::analyzer
