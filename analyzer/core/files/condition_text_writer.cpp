// The writer of the condition text: subJoukenSave, funJoukenText, joukenLines.

#include <array>
#include <cstdio>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/files/comment_lines.h"
#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/files/numeric_value.h"
#include "analyzer/core/model/condition_viewer_model.h"
#include "common/errors.h"
#include "common/grid/cell_number_text.h"
#include "common/text/cp932.h"

namespace kv::analyzer {
namespace {

// Condition-line prefixes by target index 0 … 10.
constexpr std::array<const char*, cond::kTargetCount> kTargetPrefixes = {"J",  "JA", "JH", "JB", "JI", "JC",
                                                                         "JJ", "JD", "JK", "JE", "JL"};

// A K-line list: a comma goes before a value only when the list built so far
// is not empty, so leading empty values leave no field.
class ListLine {
 public:
  // The tag brings its own comma, so a list of nothing but empty values comes out as the bare tag,
  // such as "K004,", which the reader takes as a row without fields.
  explicit ListLine(const char* tag) : tag_(tag) {}
  void add(std::string_view value) {
    // The test is on the text, not on a count: "", "a", "", "b" gives "a,,b", so an inner empty
    // value keeps its place while "a" moves up to the first field.
    if (!list_.empty()) list_ += ',';
    list_ += value;
  }
  std::string str() const { return tag_ + list_; }

 private:
  std::string tag_;
  std::string list_;
};

bool isMasked(const Grid& conditions, long row) { return conditions.text(cond::kColMask, row) == cond::kMasked; }

std::string conditionLine(const Catalog& catalog, const Grid& conditions, long row) {
  const std::string name = conditions.text(cond::kColName, row);
  const std::string value = conditions.text(cond::kColValue, row);
  if (name == cond::kExtendedName) return "JKAK," + value;

  const auto index = catalog.itemIndex(name);
  if (!index) throw KvError(err::kInvalidCall, "条件名がカタログにありません: " + name);
  const long target = static_cast<long>(numericValue(conditions.text(cond::kColTargetIndex, row)));
  // kTargetPrefixes is indexed with this number below without a further check.
  if (target < 0 || target >= cond::kTargetCount)
    throw KvError(err::kSubscript, "対象の番号が範囲外です: " + std::to_string(target) + " (" + name + ")");

  char digits[8];
  // Padded because the reader cuts exactly three characters after the prefix: item 7 on target 3
  // gives "JB007,", read back as letter B and "007".
  std::snprintf(digits, sizeof digits, "%03d", *index);
  return std::string(kTargetPrefixes[static_cast<std::size_t>(target)]) + digits + "," + value;
}

std::string numberText(double value) { return formatGeneralNumber(value); }

}  // namespace

std::vector<std::string> joukenLines(const AnalyzerState& state, const AnalysisWindowModel& window,
                                     const ConditionViewerModel* viewer) {
  std::vector<std::string> lines;
  // The name stands unquoted between the kind and the flag, and the reader gives surplus fields to
  // it: "MODE, 1,a,b,1" yields the name "a,b" and the flag "1".
  lines.push_back("MODE," + leadingBlankNumber(window.optSyurui()) + "," + window.txtJiku + "," +
                  (window.chkJikuGroup ? "1" : "0"));

  const Grid& conditions = window.vaSpread3;
  // The last row is the empty input row, so a grid with only that row writes no condition line.
  for (long row = 1; row <= conditions.rowCount() - 1; ++row)
    if (!isMasked(conditions, row)) lines.push_back(conditionLine(state.catalog, conditions, row));

  ListLine labels("K000,");
  for (const auto& caption : window.lblKekka) labels.add(caption);
  lines.push_back(labels.str());

  ListLine keys("K002,");
  for (const auto& key : window.txtKomoku) keys.add(key);
  lines.push_back(keys.str());

  const Grid& result = window.vaSpread2;
  const long cols = result.columnCount();
  ListLine titles("K003,");
  for (long c = 1; c <= cols; ++c) titles.add(result.text(c, 0));
  lines.push_back(titles.str());

  // Must follow K003: reading the titles sets up the columns and gives them default widths, which
  // these values then replace. The rows come after K003 too, since reading it empties the grid and
  // cell formats depend on the titles.
  ListLine widths("K008,");
  for (long c = 1; c <= cols; ++c) widths.add(numberText(result.columnWidth(c)));
  lines.push_back(widths.str());

  for (long r = 1; r <= result.rowCount(); ++r) {
    ListLine values("K004,");
    for (long c = 1; c <= cols; ++c) values.add(result.text(c, r));
    lines.push_back(values.str());
  }

  // K005 has to stay ahead of K010: the reader lets the later line replace the comment, so the one
  // with line breaks wins.
  for (std::string& line : commentLines(window.txtComment)) lines.push_back(std::move(line));
  lines.push_back("K006," + window.txtFavorite + "," + (window.chkFavorite ? "1" : "0") + "," +
                  (window.chkFavoGroup ? "1" : "0") + "," + window.cboHaving[0] + "," + window.cboHaving[1]);
  lines.push_back("K007," + window.txtUser);
  if (viewer) lines.push_back("K009," + leadingBlankNumber(viewer->Sepa.top));
  return lines;
}

// Passes no viewer, so the text has no K009 line even for a viewer window. The last line gets its
// CR LF as well, because the reader drops text after the last CR.
std::string funJoukenText(const AnalyzerState& state, const AnalysisWindowModel& window) {
  std::string text;
  for (const auto& line : joukenLines(state, window)) text += line + "\r\n";
  return text;
}

namespace {

void save(const AnalyzerState& state, AnalysisWindowModel& window, const ConditionViewerModel* viewer,
          std::string& target, JoukenSaveMode mode, bool warn, Ui& ui, std::vector<std::string>* openFile) {
  if (warn) {
    const Grid& conditions = window.vaSpread3;
    for (long row = 1; row <= conditions.rowCount() - 1; ++row) {
      if (isMasked(conditions, row)) {
        ui.msgBox({kMaskedRowWarning, MsgButtons::OK, MsgIcon::None, {}, true});
        // One masked row is enough for the message; the save goes on whatever the answer.
        break;
      }
    }
  }

  // The lines are complete before anything is written, so a condition the
  // catalog does not know leaves an existing file as it was.
  const std::vector<std::string> lines = joukenLines(state, window, viewer);
  switch (mode) {
    case JoukenSaveMode::File:
      writeCp932Lines(target, lines);
      // Cleared only after the write returned, so a write that throws leaves the window marked as
      // changed.
      window.SaveFlgSet(false);
      break;
    case JoukenSaveMode::Text:
      target.clear();
      for (const auto& line : lines) target += line + "\r\n";
      break;
    case JoukenSaveMode::OpenFile:
      target.clear();
      if (!openFile) throw KvError(err::kInvalidCall, "出力先のファイルが開かれていません");
      // Appended behind the lines of earlier favorites, without line ends, which are added when
      // the export is written out.
      openFile->insert(openFile->end(), lines.begin(), lines.end());
      break;
  }
}

}  // namespace

void subJoukenSave(const AnalyzerState& state, AnalysisWindowModel& window, std::string& target, JoukenSaveMode mode,
                   bool warn, Ui& ui, std::vector<std::string>* openFile) {
  save(state, window, nullptr, target, mode, warn, ui, openFile);
}

void subJoukenSave(const AnalyzerState& state, ConditionViewerModel& window, std::string& target, JoukenSaveMode mode,
                   bool warn, Ui& ui, std::vector<std::string>* openFile) {
  // The same window goes in twice: as the analysis window for the common lines and as the viewer
  // for its splitter top.
  save(state, window, &window, target, mode, warn, ui, openFile);
}

}  // namespace kv::analyzer
