#pragma once
// The condition text: an analysis window's whole state (analysis kind,
// condition rows, key slots, summary labels, result grid with its widths,
// comment, favorite link, author) as one line-oriented text. It is the body
// of a condition file (.kvb), the 条件 of a favorite, the stored form of an
// analysis-history row and the body of each favorite in an export file.
//
// Lines, each ended by CR LF, in the order written:
//   MODE, kind (" 0" …), txtJiku, chkJikuGroup
//   one condition line per unmasked condition row:
//     "JKAK," + WHERE text                      (extended rows)
//     prefix + 3-digit catalog index + "," + value text
//       prefixes by target index 0 … 10: J JA JH JB JI JC JJ JD JK JE JL
//   K000 the twelve lblKekka captions, K002 the twenty key slots,
//   K003 result titles, K008 result widths, K004 one per result row,
//   K005 comment (K010 after it when the comment holds line breaks, see
//   comment_lines.h), K006 favorite link, K007 author,
//   K009 splitter top (condition viewer windows only).
// Fields are separated by "," and never quoted: a value holding a comma
// survives on condition lines and in the comment and the author, where the
// reader takes the rest of the line. In K000 … K008 a comma goes before a
// value only when the line built so far has a value, so leading empty values
// vanish. The hidden sums of a result row (単配当合計, 複配当合計, 均等購入額)
// are read back as written, never rounded.
//
// Files are code page 932 with CR LF; texts are UTF-8 inside the program.

#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

class ConditionViewerModel;   // the condition viewer window frmView
class ConditionDisplayModel;  // the condition-display window frmJouRireki

// Where the writer puts the lines.
enum class JoukenSaveMode : int {
  File = 0,      // create or replace the file named by target (CP932, CR LF), then clear the changed flag
  Text = 1,      // target receives the whole text, every line ended by CR LF
  OpenFile = 2,  // target is cleared; the lines are appended to the open export file's lines
};

// What the reader reads and how much of it.
enum class JoukenLoadMode : int {
  File = 0,                 // source names a CP932 file
  Text = 1,                 // source is the text
  TextWithoutLateInfo = 2,  // as Text, dropping 直前情報 rows on 今走 and comparison targets
  ConditionsOnly = 3,       // as Text, stopping at the first line that is not MODE or a condition line
};

// The masked-row warning of the writer (and of the favorite commands).
inline constexpr const char* kMaskedRowWarning = "【警告】マスクされた項目はお気に入りに保存されません。";

// subJoukenSave: writes the window's condition text.
// - warn: when a condition row is masked, shows kMaskedRowWarning once
//   (system-modal, OK) before writing; masked rows are left out either way.
// - openFile: the export file's lines (UTF-8, written out as CP932 with CR LF
//   when the export closes the file); required for OpenFile, ignored otherwise.
// The MODE line carries the window's analysis kind.
// No error handler of its own: throws FileError when the file cannot be
// written and KvError 5 when a condition name is not in the catalog; the
// calling command reports it under its own name.
void subJoukenSave(const AnalyzerState& state, AnalysisWindowModel& window, std::string& target,
                   JoukenSaveMode mode, bool warn, Ui& ui, std::vector<std::string>* openFile = nullptr);
// The same for a condition viewer window: also writes its splitter top (K009).
void subJoukenSave(const AnalyzerState& state, ConditionViewerModel& window, std::string& target,
                   JoukenSaveMode mode, bool warn, Ui& ui, std::vector<std::string>* openFile = nullptr);

// The condition text of the window as it stands (writer mode Text, no
// warning): what an analysis-history row and a favorite store. Throws as
// subJoukenSave does.
std::string funJoukenText(const AnalyzerState& state, const AnalysisWindowModel& window);

// The lines of the condition text without line ends (for callers that build
// files of several texts).
std::vector<std::string> joukenLines(const AnalyzerState& state, const AnalysisWindowModel& window,
                                     const ConditionViewerModel* viewer = nullptr);

// subJoukenLoad: reads a condition text (or file) into a window.
// - comment, author: when not empty they replace the comment and the author
//   read from the text.
// - Returns 1 when a condition row was dropped (mode TextWithoutLateInfo) or
//   skipped (a catalog index outside the catalog), else 0.
// An analysis or viewer window takes its analysis kind from the MODE line (0
// when there is none; a kind outside 0 … 3 is logged and read as 0) and, for
// kinds 1 … 3, txtJiku and chkJikuGroup with it; no other window changes. The
// condition-display window has no kind. The key-column count of a pair-bet
// result (its last untitled column c: (c - 1) / 2 rounded half to even) goes
// to the window's keyColumnCount and vaSpread2's Tag. Result-column widths come from
// 分析結果表示設定 of state.dbMain (no lookup when dbMain is not open).
// The condition grid is emptied to its one input row before reading.
// Never throws: a failing line is written to the error log with the source as
// procedure name (the file path; "subJoukenLoad" for a text) and a description
// ending "(<path or 条件テキスト> 行 <n>: <start of the line>)", and reading goes
// on with the next line.
// A missing or unreadable file is logged and leaves the window as prepared
// (conditions emptied).
int subJoukenLoad(AnalyzerState& state, AnalysisWindowModel& window, const std::string& source, JoukenLoadMode mode,
                  const std::string& comment = {}, const std::string& author = {});
// A condition viewer window: prepared first (font size, condition grid
// emptied, layout), decimal cells read with 0 places, K009 read.
int subJoukenLoad(AnalyzerState& state, ConditionViewerModel& window, const std::string& source, JoukenLoadMode mode,
                  const std::string& comment = {}, const std::string& author = {});
// The condition-display window: only its condition grid is filled.
int subJoukenLoad(AnalyzerState& state, ConditionDisplayModel& window, const std::string& source,
                  JoukenLoadMode mode, const std::string& comment = {}, const std::string& author = {});

}  // namespace kv::analyzer
