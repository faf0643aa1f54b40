/*
 * Turns a grid into code page 932 CSV text and writes it to disk row by row. Both menu exports
 * pick a grid and go through one dialog helper, which calls subExport, which in turn asks csvLine
 * for each row. KvError and standard exceptions end inside subExport as an outcome value, so the
 * helper only has to turn Failed into a message.
 */
#include "analyzer/core/export/csv_export.h"

#include <fstream>

#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/text/cp932.h"

namespace kv::analyzer {
namespace {

// The text a"b comes out as "a""b".
void appendQuoted(std::string& line, const std::string& text) {
  line += '"';
  for (char ch : text) {
    if (ch == '"') line += '"';
    line += ch;
  }
  line += '"';
}

void exportWithDialog(const Grid& grid, const char* title, const char* filter, Ui& ui) {
  FileDialog dialog;
  dialog.title = title;
  dialog.filter = filter;
  const std::optional<std::string> path = ui.saveFileName(dialog);
  if (!path || path->empty()) return;
  // The user chose the file, so the user hears that it could not be written
  // (the log has the details).
  if (subExport(*path, grid, ui) == ExportOutcome::Failed)
    ui.message(*path + kCsvNotWritten, MsgIcon::Exclamation);
}

}  // namespace

std::string csvLine(const Grid& grid, long row) {
  std::string line;
  for (long c = 1; c <= grid.columnCount(); ++c) {
    if (!line.empty()) line += ',';
    const std::string text = grid.text(c, row);
    // The row test comes first, so titles stay unquoted whatever format their column has.
    if (row == 0 || grid.format(c, row).isNumeric())
      line += text;
    else
      appendQuoted(line, text);
  }
  return line;
}

ExportOutcome subExport(const std::string& path, const Grid& grid, Ui& ui) {
  ExportOutcome outcome = ExportOutcome::Written;
  ui.progressShow();
  ui.progressLabel(path + "に出力中です");
  ui.doEvents();
  try {
    // Binary mode keeps the runtime from expanding the written CR LF to CR CR LF on Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw FileError(err::kPathAccess, "ファイルに書き込めません", path);
    for (long r = 0; r <= grid.rowCount(); ++r) {
      // Events run before the flag is read, so a cancel click made during the previous row stops
      // the export before this one.
      ui.doEvents();
      if (ui.progressCancelled()) {
        outcome = ExportOutcome::Cancelled;
        break;
      }
      out << utf8ToCp932(csvLine(grid, r)) << "\r\n";
      if (!out) throw FileError(err::kPathAccess, "ファイルに書き込めません", path, static_cast<int>(r) + 1);
    }
    out.close();
    // Closing flushes buffered output, so a full disk may show up only here.
    if (!out) throw FileError(err::kPathAccess, "ファイルに書き込めません", path);
  } catch (const KvError& e) {
    errorLogger().error(e, "subExport");
    outcome = ExportOutcome::Failed;
  } catch (const std::exception& e) {
    errorLogger().error(ErrorInfo{err::kPathAccess, e.what()}, "subExport");
    outcome = ExportOutcome::Failed;
  }
  // Both handlers fall through to this call, so failed runs close the progress window too.
  ui.progressHide();
  return outcome;
}

const Grid& shownListGrid(const AnalysisWindowModel& window) {
  return window.lblIchiran != kDefaultLayout ? window.vaSpread1 : window.vaSpread4;
}

void exportResultCsv(const AnalysisWindowModel& window, Ui& ui) {
  exportWithDialog(window.vaSpread2, "分析結果をCSVファイルに出力", "分析結果ファイル (*.csv)|*.csv", ui);
}

void exportListCsv(const AnalysisWindowModel& window, Ui& ui) {
  exportWithDialog(shownListGrid(window), "一覧をCSVファイルに出力", "一覧表示出力ファイル (*.csv)|*.csv", ui);
}

}  // namespace kv::analyzer
