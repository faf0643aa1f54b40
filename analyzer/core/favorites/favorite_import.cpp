#include "analyzer/core/favorites/favorite_import.h"

#include <charconv>
#include <cstdint>

#include "analyzer/core/favorites/favorite_add.h"
#include "analyzer/core/favorites/favorite_export.h"
#include "analyzer/core/favorites/favorite_window.h"
#include "analyzer/core/files/condition_text.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/text/cp932.h"
#include "common/text/raw_lines.h"

namespace kv::analyzer {
namespace {

constexpr const char* kProcedure = "subFavoImport";

// The tag is the first four characters; the value follows the comma after it.
std::string lineValue(const std::string& line) { return line.size() > 5 ? line.substr(5) : std::string(); }

// "T003" values as the export writes them (" 255", "-2147483643").
std::int32_t colorValue(const std::string& text, const std::string& path, int line) {
  std::size_t begin = text.find_first_not_of(' ');
  std::size_t end = text.find_last_not_of(' ');
  std::int32_t value = 0;
  if (begin != std::string::npos) {
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    if (*first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && ptr == last) return value;
  }
  throw FileError(err::kTypeMismatch, "色の値が数値ではありません: " + text, path, line);
}

class Importer {
 public:
  Importer(AnalyzerState& state, const std::string& groupOverride, const std::string& prefix,
           FavoriteDialogValues& values, Ui& ui, FavoImportOutcome& outcome)
      : state_(state), groupOverride_(groupOverride), prefix_(prefix), values_(values), ui_(ui), outcome_(outcome) {}

  void run(const std::string& path) {
    const std::vector<std::string> raw = splitRawLines(readFileBytes(path));
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const int lineNumber = static_cast<int>(i) + 1;
      const auto line = cp932ToUtf8(raw[i]);
      if (!line) throw FileError(err::kTypeMismatch, "CP932 として読めない行です", path, lineNumber);
      const std::string tag = line->substr(0, 4);
      if (tag == "T000") {
        storePending(path);
        pendingName_ = lineValue(*line);
        pendingLine_ = lineNumber;
        values_.strFavoName = prefix_ + pendingName_;
        block_.clear();
      } else if (tag == "T001") {
        values_.strFavoGroup = groupOverride_.empty() ? lineValue(*line) : groupOverride_;
      } else if (tag == "T002") {
        values_.blnFavoHyouji = lineValue(*line) == "True";
      } else if (tag == "T003") {
        values_.lngFavoColor = colorValue(lineValue(*line), path, lineNumber);
      } else {
        block_ += *line + "\r\n";
      }
    }
    storePending(path);
  }

 private:
  void storePending(const std::string& path) {
    if (pendingName_.empty()) return;
    AnalysisWindowModel window;
    prepareNewAnalysisWindow(window, pendingName_);
    subJoukenLoad(state_, window, block_, JoukenLoadMode::Text);
    window.Caption = pendingName_;
    try {
      if (subFavoAdd(state_, window, values_, ui_))
        ++outcome_.stored;
      else
        ++outcome_.declined;
    } catch (const FileError&) {
      throw;
    } catch (const KvError& e) {
      // Report the favorite that failed by the line that starts it.
      throw FileError(e.number(), e.what(), path, pendingLine_);
    }
    pendingName_.clear();
  }

  AnalyzerState& state_;
  const std::string& groupOverride_;
  const std::string& prefix_;
  FavoriteDialogValues& values_;
  Ui& ui_;
  FavoImportOutcome& outcome_;
  std::string pendingName_;
  int pendingLine_ = 0;
  std::string block_;
};

}  // namespace

FavoImportOutcome subFavoImport(AnalyzerState& state, const std::string& groupOverride, const std::string& prefix,
                                FavoriteDialogValues& values, Ui& ui) {
  FavoImportOutcome outcome;
  const auto path = ui.openFileName({"お気に入りのインポート", kFavoriteFileFilter, {}, {}});
  if (!path || path->empty()) return outcome;
  outcome.fileChosen = true;
  outcome.path = *path;
  try {
    Importer(state, groupOverride, prefix, values, ui, outcome).run(*path);
    outcome.completed = true;
  } catch (const FileError& e) {
    outcome.stoppedAtLine = e.line();
    outcome.error = e.what();
    errorLogger().error(e, kProcedure);
  } catch (const KvError& e) {
    outcome.error = e.what();
    errorLogger().error(e, kProcedure);
  }
  return outcome;
}

}  // namespace kv::analyzer
