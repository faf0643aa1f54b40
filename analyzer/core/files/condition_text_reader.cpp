// The reader of the condition text: subJoukenLoad in its four modes.

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/conditions/condition_display.h"
#include "analyzer/core/engine/result_columns.h"
#include "analyzer/core/files/comment_lines.h"
#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/files/numeric_value.h"
#include "analyzer/core/model/condition_display_model.h"
#include "analyzer/core/model/condition_viewer_model.h"
#include "common/errors.h"
#include "common/grid/cell_number_text.h"
#include "common/log/error_logger.h"
#include "common/text/cp932.h"
#include "common/text/raw_lines.h"
#include "common/text/tokens.h"
#include "common/text/utf8_chars.h"

namespace kv::analyzer {
namespace {

constexpr const char* kLateInfoGroup = "直前情報";

// What a window offers the reader: every target has a condition grid; the
// analysis and viewer windows have the rest, the viewer its splitter.
struct ReadTarget {
  Grid& conditions;
  AnalysisWindowModel* window = nullptr;
  ConditionViewerModel* viewer = nullptr;
};

// One line of the source with its 1-based number (for error entries).
struct SourceLine {
  int number = 0;
  std::optional<std::string> text;  // nothing: the bytes are not CP932
};

// The lines of a text the way the text modes cut them: a line ends at a
// carriage return and the next starts two characters further on, so the
// break must be CR LF; text after the last CR is not read.
std::vector<SourceLine> textLines(const std::string& text) {
  std::vector<SourceLine> lines;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t cr = text.find('\r', pos);
    if (cr == std::string::npos) break;
    lines.push_back({static_cast<int>(lines.size()) + 1, text.substr(pos, cr - pos)});
    pos = cr + 1;
    if (pos < text.size()) pos += utf8SequenceBytes(static_cast<unsigned char>(text[pos]));
  }
  return lines;
}

// The lines of a CP932 file; every line end (CR LF, LF, CR) ends a line and
// the last line counts without one.
std::vector<SourceLine> fileLines(const std::string& path) {
  std::vector<SourceLine> lines;
  for (const std::string& raw : splitRawLines(readFileBytes(path)))
    lines.push_back({static_cast<int>(lines.size()) + 1, cp932ToUtf8(raw)});
  return lines;
}

// All fields after the tag: none when nothing follows the tag's comma,
// else every comma-separated field, a trailing empty one included.
std::vector<std::string> fieldsAfterTag(const std::string& line) {
  std::vector<std::string> fields;
  const std::size_t comma = line.find(',');
  if (comma == std::string::npos || comma + 1 == line.size()) return fields;
  std::size_t start = comma + 1;
  for (;;) {
    const std::size_t next = line.find(',', start);
    if (next == std::string::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, next - start));
    start = next + 1;
  }
}

// The fields after the tag of a line whose field `at` is a favorite or group
// name followed by `after` more fields (K006, MODE). The writer puts the name
// between commas as it stands, so a name holding commas gives the line extra
// fields: they belong to the name. A line without extra fields reads field
// by field, missing ones empty.
std::vector<std::string> fieldsAroundName(const std::string& line, std::size_t at, std::size_t after) {
  std::vector<std::string> fields = fieldsAfterTag(line);
  const std::size_t count = at + 1 + after;
  while (fields.size() > count) {
    fields[at] += "," + fields[at + 1];
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(at + 1));
  }
  fields.resize(count);
  return fields;
}

// Everything after the tag's comma (the last field of K005, K007, K010).
std::string restAfterTag(const std::string& line) {
  const std::size_t comma = line.find(',');
  return comma == std::string::npos ? std::string() : line.substr(comma + 1);
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Target index of a condition line by its second character; nothing when it
// is no previous-run letter (the line then is a 今走 line "Jnnn").
std::optional<int> targetOfLetter(std::string_view letter) {
  static const std::map<std::string_view, int> kLetters = {{"A", 1}, {"H", 2}, {"B", 3}, {"I", 4}, {"C", 5},
                                                           {"J", 6}, {"D", 7}, {"K", 8}, {"E", 9}, {"L", 10}};
  auto it = kLetters.find(letter);
  if (it == kLetters.end()) return std::nullopt;
  return it->second;
}

// The K009 splitter top: a 32-bit position, its fraction dropped. A number
// past 32 bits is an overflow (converting it would be undefined).
long splitterTop(const std::string& text) {
  const double value = numericValue(text);
  if (!(value > static_cast<double>(INT32_MIN) - 1 && value < static_cast<double>(INT32_MAX) + 1))
    throw KvError(err::kOverflow, "オーバーフローしました。 K009," + text);
  return static_cast<long>(value);
}

// Round half to even, as the platform's integer conversion does.
long roundHalfEven(double value) { return static_cast<long>(std::nearbyint(value)); }

class ConditionTextReader {
 public:
  ConditionTextReader(AnalyzerState& state, ReadTarget target, const std::string& source, JoukenLoadMode mode,
                      const std::string& comment, const std::string& author)
      : state_(state), target_(target), source_(source), mode_(mode), comment_(comment), author_(author) {}

  int read();

 private:
  void prepare();
  bool dispatch(const std::string& line);  // false: stop reading
  void readMode(const std::string& line);
  void readExtended(const std::string& line);
  void readCondition(const std::string& line);
  void readTitles(const std::vector<std::string>& fields);
  void readRow(const std::vector<std::string>& fields);
  void readWidths(const std::vector<std::string>& fields);
  void addInputRow() { target_.conditions.setRowCount(target_.conditions.rowCount() + 1); }
  std::optional<double> storedWidth(const std::string& title);
  std::optional<std::int32_t> cellColor(const std::string& title, const std::string& field) const;

  void logFailure(const std::exception& e, int lineNumber, const std::string& line);
  std::string sourceName() const {
    return mode_ == JoukenLoadMode::File ? source_ : std::string("subJoukenLoad");
  }

  AnalyzerState& state_;
  ReadTarget target_;
  const std::string& source_;
  JoukenLoadMode mode_;
  const std::string& comment_;
  const std::string& author_;
  int result_ = 0;
  int lineNumber_ = 0;
  std::string currentLine_;
  std::optional<std::map<std::string, double>> widthTable_;  // 分析結果表示設定, read on first use
};

void ConditionTextReader::logFailure(const std::exception& e, int lineNumber, const std::string& line) {
  ErrorInfo info{err::kInvalidCall, e.what()};
  if (auto* kvError = dynamic_cast<const KvError*>(&e)) info.number = kvError->number();
  // A file error names its file (and line) already.
  if (lineNumber > 0) {
    const std::string where = mode_ == JoukenLoadMode::File ? source_ : std::string("条件テキスト");
    info.description += " (" + where + " 行 " + std::to_string(lineNumber) + ": " + cp932Truncate(line, 60) + ")";
  }
  errorLogger().error(info, sourceName());
}

void ConditionTextReader::prepare() {
  if (target_.viewer) target_.viewer->prepareForReading(state_.catalog.intFontSize);
  // Only the empty input row remains: emptied first, so no cell of an earlier
  // first condition (its mask flag) stays behind in the input row.
  Grid& conditions = target_.conditions;
  if (conditions.columnCount() < cond::kColumnCount) conditions.setColumnCount(cond::kColumnCount);
  conditions.setRowCount(0);
  conditions.setRowCount(1);
  // The analysis kind is the window's own: a text without a MODE line reads
  // as 単複分析. The display window has no kind.
  if (target_.window) target_.window->setAnalysisKind(AnalysisKind::SingleHorse);
}

int ConditionTextReader::read() {
  std::vector<SourceLine> lines;
  try {
    if (mode_ == JoukenLoadMode::File) lines = fileLines(source_);
  } catch (const std::exception& e) {
    logFailure(e, 0, {});
  }
  prepare();
  if (mode_ != JoukenLoadMode::File) lines = textLines(source_);

  for (const SourceLine& line : lines) {
    lineNumber_ = line.number;
    if (!line.text) {
      logFailure(FileError(err::kTypeMismatch, "Shift_JIS (CP932) として読めない文字があります", source_, line.number),
                 0, {});
      continue;
    }
    try {
      currentLine_ = *line.text;
      if (!dispatch(currentLine_)) break;
    } catch (const std::exception& e) {
      logFailure(e, line.number, *line.text);
    }
  }

  if (AnalysisWindowModel* window = target_.window) {
    if (window->txtUser.empty() || window->txtUser == " ") window->txtUser = state_.strUser;
  }
  return result_;
}

bool ConditionTextReader::dispatch(const std::string& line) {
  if (startsWith(line, "MODE")) {
    readMode(line);
    return true;
  }
  if (startsWith(line, "JKAK")) {
    readExtended(line);
    return true;
  }
  if (startsWith(line, "J")) {
    readCondition(line);
    return true;
  }
  if (mode_ == JoukenLoadMode::ConditionsOnly) return false;

  AnalysisWindowModel* window = target_.window;
  if (!window) return true;  // the display window has no other elements

  int pos = 1;
  const std::string tag = GetToken(line, pos);
  if (tag == "K000") {
    for (auto& caption : window->lblKekka) caption = GetToken(line, pos);
  } else if (tag == "K002") {
    for (auto& slot : window->txtKomoku) {
      std::string key = GetToken(line, pos);
      if (key.empty()) break;
      slot = std::move(key);
    }
  } else if (tag == "K003") {
    readTitles(fieldsAfterTag(line));
  } else if (tag == "K004") {
    readRow(fieldsAfterTag(line));
  } else if (tag == kCommentTag || tag == kEscapedCommentTag) {
    // The comment is the rest of the line: commas in it are text.
    window->txtComment = tag == kCommentTag ? restAfterTag(line) : unescapedComment(restAfterTag(line));
    if (!comment_.empty()) window->txtComment = comment_;
  } else if (tag == "K006") {
    const std::vector<std::string> fields = fieldsAroundName(line, 0, 4);
    window->txtFavorite = fields[0];
    window->chkFavorite = numericValue(fields[1]) != 0;
    window->chkFavoGroup = numericValue(fields[2]) != 0;
    window->cboHaving[0] = fields[3];
    window->cboHaving[1] = fields[4];
  } else if (tag == "K007") {
    window->txtUser = restAfterTag(line);
    if (!author_.empty()) window->txtUser = author_;
  } else if (tag == "K008") {
    readWidths(fieldsAfterTag(line));
  } else if (tag == "K009") {
    if (target_.viewer) target_.viewer->moveSplit(splitterTop(GetToken(line, pos)));
  }
  // K001 and any other tag: nothing.
  return true;
}

void ConditionTextReader::readMode(const std::string& line) {
  int pos = 1;
  GetToken(line, pos);
  const std::string kindText = GetToken(line, pos);
  const double kind = numericValue(kindText);
  // A kind without an analysis behind it would later run as a pair-bet
  // analysis of no known form; it is refused and the window stays 単複分析.
  if (kind < 0 || kind > static_cast<int>(kLastAnalysisKind) || kind != static_cast<int>(kind))
    throw KvError(err::kSubscript, "分析の種類が範囲外です: " + kindText);
  if (!target_.window) return;
  const auto analysisKind = static_cast<AnalysisKind>(static_cast<int>(kind));
  target_.window->setAnalysisKind(analysisKind);
  if (isPairBetKind(analysisKind)) {
    const std::vector<std::string> fields = fieldsAroundName(line, 1, 1);
    target_.window->txtJiku = fields[1];
    target_.window->chkJikuGroup = numericValue(fields[2]) != 0;
  }
}

void ConditionTextReader::readExtended(const std::string& line) {
  Grid& g = target_.conditions;
  const long row = g.rowCount();
  const std::string where = line.size() > 5 ? line.substr(5) : std::string();
  g.setText(cond::kColGroup, row, "");
  g.setText(cond::kColName, row, cond::kExtendedName);
  g.setText(cond::kColTarget, row, "");
  g.setNumber(cond::kColTargetIndex, row, 0);
  for (long col : {cond::kColValue, cond::kColDisplay}) {
    g.setCellKind(col, row, CellKind::StaticText);
    g.setText(col, row, where);
  }
  addInputRow();
}

void ConditionTextReader::readCondition(const std::string& line) {
  const std::optional<int> letter = targetOfLetter(utf8Mid(line, 2, 1));
  const int target = letter.value_or(0);
  const double indexValue = numericValue(utf8Mid(line, letter ? 3 : 2, 3));
  const Catalog& catalog = state_.catalog;
  const long itemCount = static_cast<long>(catalog.strName.size());
  if (indexValue < 0 || indexValue >= itemCount) {
    result_ = 1;
    throw KvError(err::kSubscript, "カタログにない項目番号です: " + std::string(utf8Mid(line, letter ? 3 : 2, 3)));
  }
  const int item = static_cast<int>(indexValue);
  const auto idx = static_cast<std::size_t>(item);

  // Late information exists only for today's race: a favorite meant to run
  // before it is known leaves out its conditions on this run and comparisons.
  if (mode_ == JoukenLoadMode::TextWithoutLateInfo && catalog.strGroup[idx] == kLateInfoGroup && target % 2 == 0) {
    result_ = 1;
    return;
  }

  const std::size_t comma = line.find(',');
  const std::string value = comma == std::string::npos ? std::string() : line.substr(comma + 1);

  Grid& g = target_.conditions;
  const long row = g.rowCount();
  g.setText(cond::kColGroup, row, catalog.strGroup[idx]);
  g.setText(cond::kColName, row, catalog.strName[idx]);
  g.setText(cond::kColTarget, row, cond::kTargetCaptions[static_cast<std::size_t>(target)]);
  g.setNumber(cond::kColTargetIndex, row, target);
  g.setCellKind(cond::kColValue, row, CellKind::StaticText);
  g.setText(cond::kColValue, row, value);
  g.setCellKind(cond::kColDisplay, row, CellKind::StaticText);

  // A value the display cannot be built from still loads its condition (the
  // WHERE text uses the value); the failure is logged and the row kept.
  std::string display;
  try {
    subJoukenDisp(catalog, display, item, value, target);
  } catch (const std::exception& e) {
    logFailure(e, lineNumber_, line);
  }
  g.setText(cond::kColDisplay, row, display);
  addInputRow();
}

std::optional<double> ConditionTextReader::storedWidth(const std::string& title) {
  if (!widthTable_) {
    widthTable_.emplace();
    // Read once per text; a store without the table leaves the default widths
    // (logged), and the titles are still read.
    try {
      if (state_.dbMain && state_.dbMain->isOpen()) {
        auto rows = state_.dbMain->openSnapshot("select 項目名, サイズ from 分析結果表示設定");
        for (; !rows->eof(); rows->MoveNext())
          if (auto number = db::toNumber(rows->field(1))) widthTable_->emplace(rows->text("項目名"), *number);
      }
    } catch (const std::exception& e) {
      widthTable_->clear();
      logFailure(e, lineNumber_, currentLine_);
    }
  }
  auto it = widthTable_->find(title);
  if (it == widthTable_->end()) return std::nullopt;
  return it->second;
}

void ConditionTextReader::readTitles(const std::vector<std::string>& fields) {
  Grid& result = target_.window->vaSpread2;
  result.setRowCount(0);
  long c = 0;
  for (const std::string& title : fields) {
    ++c;
    result.setColumnCount(c);
    result.setTitle(c, title);
    if (auto width = storedWidth(title)) result.setColumnWidth(c, *width);
    if (title.empty()) {
      // The untitled hidden columns of a pair-bet result: the last one tells
      // how many key columns the result has.
      result.setColumnWidth(c, 0);
      AnalysisWindowModel& window = *target_.window;
      window.keyColumnCount = static_cast<int>(roundHalfEven(static_cast<double>(c - 1) / 2));
      result.setTag(leadingBlankNumber(window.keyColumnCount));
    }
  }
}

std::optional<std::int32_t> ConditionTextReader::cellColor(const std::string& title, const std::string& field) const {
  const ColorSettings& colors = state_.colors;
  const double value = numericValue(field);
  std::optional<std::int32_t> color;
  // In this order, a later match replacing an earlier one: "複勝率" also
  // contains "勝率".
  if (title.find("勝率") != std::string::npos && value > colors.勝率値) color = colors.勝率色;
  if (title.find("連対率") != std::string::npos && value > colors.連対率値) color = colors.連対率色;
  if (title.find("複勝率") != std::string::npos && value > colors.複勝率値) color = colors.複勝率色;
  if (title.find("回収率") != std::string::npos && value > colors.回収率値) color = colors.回収率色;
  return color;
}

void ConditionTextReader::readRow(const std::vector<std::string>& fields) {
  Grid& result = target_.window->vaSpread2;
  const long row = result.rowCount() + 1;
  result.setRowCount(row);
  const int places = target_.viewer ? 0 : 1;
  long c = 0;
  for (const std::string& field : fields) {
    if (field.empty()) break;
    ++c;
    // The hidden sums keep the number as written: merged rows, favorites and
    // exports recompute from them, so they are never rounded to the places a
    // rate shows.
    if (parseCellNumber(field) && !result::isHiddenSumTitle(result.title(c))) {
      if (field.find('.') == std::string::npos)
        result.setCellKind(c, row, CellKind::Integer);
      else
        result.setCellKind(c, row, CellKind::Decimal, places);
    }
    if (auto color = cellColor(result.title(c), field)) result.setBackColor(c, row, color);
    result.setText(c, row, field);
  }
}

void ConditionTextReader::readWidths(const std::vector<std::string>& fields) {
  Grid& result = target_.window->vaSpread2;
  long c = 0;
  for (const std::string& field : fields) result.setColumnWidth(++c, numericValue(field));
}

int load(AnalyzerState& state, ReadTarget target, const std::string& source, JoukenLoadMode mode,
         const std::string& comment, const std::string& author) {
  return ConditionTextReader(state, target, source, mode, comment, author).read();
}

}  // namespace

int subJoukenLoad(AnalyzerState& state, AnalysisWindowModel& window, const std::string& source, JoukenLoadMode mode,
                  const std::string& comment, const std::string& author) {
  return load(state, {window.vaSpread3, &window, nullptr}, source, mode, comment, author);
}

int subJoukenLoad(AnalyzerState& state, ConditionViewerModel& window, const std::string& source, JoukenLoadMode mode,
                  const std::string& comment, const std::string& author) {
  return load(state, {window.vaSpread3, &window, &window}, source, mode, comment, author);
}

int subJoukenLoad(AnalyzerState& state, ConditionDisplayModel& window, const std::string& source,
                  JoukenLoadMode mode, const std::string& comment, const std::string& author) {
  return load(state, {window.vaSpread3, nullptr, nullptr}, source, mode, comment, author);
}

}  // namespace kv::analyzer
