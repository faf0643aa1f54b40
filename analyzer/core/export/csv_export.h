#pragma once
// CSV files of a grid: the result grid ("分析結果をCSVファイルに出力"), the list
// shown on the list tab ("一覧をCSVファイルに出力") and the graph hand-off file.
//
// Every row from the title row 0 to the last and every column, hidden ones
// included, each line ended by CR LF, in code page 932. A comma goes before a
// cell only when the line built so far is not empty, so empty cells at the
// start of a title line, or of a data line made of unquoted cells, leave no
// field. Titles and the shown text of integer and decimal cells are written
// as they are; any other data cell is enclosed in double quotes with its
// double quotes doubled (an empty text cell gives "").

#include <string>

#include "analyzer/core/model/analysis_window_model.h"
#include "common/grid/grid.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

enum class ExportOutcome {
  Written,    // every row written
  Cancelled,  // the progress window's cancel button ended the file after the last complete line
  Failed,     // logged under "subExport"
};

// One CSV line (without its line end) of a grid row.
std::string csvLine(const Grid& grid, long row);

// subExport: writes the grid to path, replacing the file. Shows the progress
// window with path + "に出力中です", lets pending events run before each line
// and stops at the cancel button (the file is closed and kept); closes the
// progress window at the end. A failure (an unwritable file) is logged under
// "subExport".
ExportOutcome subExport(const std::string& path, const Grid& grid, Ui& ui);

// The list the list tab shows: the layout list vaSpread1 when lblIchiran
// names a layout, else the runner list vaSpread4.
const Grid& shownListGrid(const AnalysisWindowModel& window);

// Said after the file name when a file chosen in the dialog cannot be written.
inline constexpr const char* kCsvNotWritten = " に出力できませんでした。フォルダと書き込みの権限を確かめてください。";

// "分析結果をCSVファイルに出力" (Command5): asks for a file (save dialog
// "分析結果をCSVファイルに出力", filter "分析結果ファイル (*.csv)|*.csv") and writes
// the result grid. Nothing happens when the dialog is cancelled; a file that
// cannot be written is named in a message (kCsvNotWritten).
void exportResultCsv(const AnalysisWindowModel& window, Ui& ui);

// "一覧をCSVファイルに出力" (Command1): the same with title "一覧をCSVファイルに出力",
// filter "一覧表示出力ファイル (*.csv)|*.csv", for the list shown on the list tab.
void exportListCsv(const AnalysisWindowModel& window, Ui& ui);

}  // namespace kv::analyzer
