/*
 * Turns rows of the display query into one of six fixed-layout texts, four meant for files and two
 * for the clipboard. makeViewerOutput chooses the query's order and reads the rows;
 * formatViewerOutput checks that the needed columns are present and then runs a line function per
 * row or one of the two grouping copies. These read values by item name through RowFields, and a
 * value that yields no number where one is needed ends the whole output with a message instead of
 * a text. Texts stay UTF-8 until writeViewerOutputFile converts them.
 */
#include "favorites/core/viewer_text_outputs.h"

#include <map>

#include "common/text/cp932.h"
#include "favorites/core/text_fields.h"

namespace kv::favorites {
namespace {

constexpr const char* kCrLf = "\r\n";
// Shared by the mail header and each row's second line, so that the bracketed names start under
// their heading.
const std::string kMailIndent(29, ' ');

// Thrown by RowFields::number and caught in formatViewerOutput. It does not derive from
// std::exception, so a handler for that type would let it pass.
struct OutputProblem {
  std::string message;
};

// One row of the display rows, read by item name.
class RowFields {
 public:
  // Keeps references only: the rows and the row must outlive this object, which the loops below
  // ensure by building one per row.
  RowFields(const DisplayRows& rows, const std::vector<db::Value>& row) : rows_(rows), row_(row) {}

  std::string text(const char* item) const { return db::toText(value(item)); }

  // Throws when the value yields no number, so a line never appears with a hole in its columns.
  // The message finds the row for the user by course, race, horse number and name, read with
  // text(), which does not throw OutputProblem itself.
  std::string number(const char* item, std::size_t width, const char* format) const {
    const std::optional<double> n = db::toNumber(value(item));
    if (!n) {
      throw OutputProblem{std::string("「") + item + "」が空欄の行があるため出力できません（" + text("開催場所") +
                          text("R") + "Ｒ 馬番" + text("馬番") + " " + text("馬名") + "）"};
    }
    return numberField(*n, width, format);
  }

  std::string horseName() const { return horseNameField(text("馬名")); }

 private:
  // An item that is not among the columns gives a default value; it is static so that the returned
  // reference stays valid. A missing item is therefore not reported here but by the check in
  // formatViewerOutput.
  const db::Value& value(const char* item) const {
    static const db::Value kMissing;
    const int column = rows_.column(item);
    return column < 0 ? kMissing : row_[static_cast<std::size_t>(column)];
  }

  const DisplayRows& rows_;
  const std::vector<db::Value>& row_;
};

// The separator also follows the last rate, so callers append the next field directly: "% " closes
// every percentage, a plain blank only spaces the columns.
std::string rates(const RowFields& f, const char* separator) {
  return f.number("勝率", 5, "#0.0") + separator + f.number("連対率", 5, "#0.0") + separator +
         f.number("複勝率", 5, "#0.0") + separator;
}

std::string baseOdds(const RowFields& f) {
  return f.number("基準オッズ", 5, "##0.0") + "(" + f.number("基準人気順位", 2, "#0") + ") ";
}

std::string fullLine(const RowFields& f) {
  return f.text("開催場所") + f.text("R") + " " + f.text("馬番") + " " + f.horseName() + " " + f.text("騎手印") +
         f.text("情報印") + f.text("QPT印") + f.text("総合印") + f.text("激走印") + baseOdds(f) + rates(f, "% ") +
         f.number("単回収率", 5, "##0.0") + "% " + f.number("複回収率", 5, "##0.0") + "% " + "[" +
         f.text("グループ名") + "]" + "[" + f.text("名称") + "]" + kCrLf;
}

// Two lines per row: the figures first, then the group and favorite names on an indented line of
// their own. The mark items of the full layout are left out.
std::string mailLines(const RowFields& f) {
  return f.text("開催場所") + f.text("R") + " " + f.text("馬番") + " " + f.horseName() + " " + baseOdds(f) +
         rates(f, "% ") + f.number("単回収率", 5, "##0.0") + "% " + f.number("複回収率", 5, "##0.0") + "% " + kCrLf +
         kMailIndent + "[" + f.text("グループ名") + "]" + "[" + f.text("名称") + "]" + kCrLf;
}

// The favorite's rates as the compact layout and both copies end a line.
std::string shortRates(const RowFields& f) { return rates(f, " ") + f.number("単回収率", 5, "##0.0") + " "; }

std::string compactLine(const RowFields& f) {
  return f.text("開催場所") + " " + f.text("R") + " " + f.text("馬番") + " " + f.horseName() + " " + "[" +
         bytesField(f.text("名称"), 30) + "]" + shortRates(f) + kCrLf;
}

// Fields are parted by full-width blanks (U+3000), and the number formats use 0 where the other
// layouts use #. The comment goes on a second line as it is, without being cut to a width.
std::string commentLines(const RowFields& f) {
  return f.text("開催場所") + f.text("R") + "\u3000" + f.text("馬番") + "\u3000" + f.horseName() + "\u3000\u3000" +
         f.number("基準オッズ", 5, "000.0") + "(" + f.number("基準人気順位", 2, "00") + ")\u3000" +
         f.number("勝率", 5, "000.0") + "%\u3000" + f.number("連対率", 5, "000.0") + "%\u3000" +
         f.number("複勝率", 5, "000.0") + "%" + kCrLf + "\u3000コメント：" + f.text("コメント") + kCrLf;
}

// The column heading has no line end of its own because each race heading begins with one. From
// the second race on, that same CR LF follows an ended line and so leaves a blank line between
// races. Without rows the text is the column heading alone.
std::string raceCopy(const DisplayRows& rows) {
  std::string text = "馬 馬名               お気に入り名称\u3000  \u3000\u3000\u3000\u3000 勝率  連率  複率  単回";
  // Starts empty, which differs from any pair, so the first row gets a heading even if its course
  // and race are blank.
  std::optional<std::pair<std::string, std::string>> previous;
  for (const auto& row : rows.rows) {
    const RowFields f(rows, row);
    std::pair<std::string, std::string> race{f.text("開催場所"), f.text("R")};
    // Compares with the preceding row only: a race that comes back after another one gets a second
    // heading, so the grouping depends on the order of the rows.
    if (race != previous) text += kCrLf + ("【" + race.first + race.second + "Ｒ】") + kCrLf;
    previous = std::move(race);
    text += f.text("馬番") + " " + f.horseName() + " " + "[" + bytesField(f.text("名称"), 24) + "]" + shortRates(f) + kCrLf;
  }
  return text;
}

// The rates stand in the favorite's heading and are taken from its first row; the rows after it
// give only course, race and horse. A rate that is no number thus stops the output only when it is
// in the first row of a favorite. Without rows the text is empty.
std::string favoriteCopy(const DisplayRows& rows) {
  std::string text;
  std::optional<std::pair<std::string, std::string>> previous;
  for (const auto& row : rows.rows) {
    const RowFields f(rows, row);
    std::pair<std::string, std::string> favorite{f.text("グループ名"), f.text("名称")};
    if (favorite != previous) {
      text += kCrLf + bytesField("【" + favorite.first + "】", 44) + " 勝率  連率  複率  単回" + kCrLf +
              bytesField("[" + favorite.second + "]", 44) + shortRates(f) + kCrLf;
    }
    previous = std::move(favorite);
    text += f.text("開催場所") + f.text("R") + "R " + f.text("馬番") + " " + f.horseName() + " " + kCrLf;
  }
  return text;
}

template <typename RowText>
std::string fileText(const std::string& header, const DisplayRows& rows, RowText rowText) {
  std::string text = header + kCrLf;
  for (const auto& row : rows.rows) text += rowText(RowFields(rows, row));
  return text;
}

}  // namespace

const char* viewerOutputTitle(ViewerOutput output) {
  switch (output) {
    case ViewerOutput::FullText: return "テキスト整形して保存";
    case ViewerOutput::MailText: return "メール用にテキスト整形して保存";
    case ViewerOutput::CompactText: return "簡易テキスト整形して保存";
    case ViewerOutput::CommentText: return "コメント付でテキスト整形して保存";
    case ViewerOutput::RaceCopy: return "レース別にお気に入りをコピー";
    case ViewerOutput::FavoriteCopy: return "お気に入り別にコピー";
  }
  return "";
}

bool isFileOutput(ViewerOutput output) {
  return output != ViewerOutput::RaceCopy && output != ViewerOutput::FavoriteCopy;
}

// Must name each item the matching line function reads, since an item left out here would be
// printed as a default value without a message. The order decides which missing item is named
// first.
const std::vector<const char*>& viewerOutputItems(ViewerOutput output) {
  static const std::map<ViewerOutput, std::vector<const char*>> kItems = {
      {ViewerOutput::FullText,
       {"開催場所", "R", "馬番", "馬名", "騎手印", "情報印", "QPT印", "総合印", "激走印", "基準オッズ", "基準人気順位",
        "勝率", "連対率", "複勝率", "単回収率", "複回収率", "グループ名", "名称"}},
      {ViewerOutput::MailText,
       {"開催場所", "R", "馬番", "馬名", "基準オッズ", "基準人気順位", "勝率", "連対率", "複勝率", "単回収率", "複回収率",
        "グループ名", "名称"}},
      {ViewerOutput::CompactText, {"開催場所", "R", "馬番", "馬名", "名称", "勝率", "連対率", "複勝率", "単回収率"}},
      {ViewerOutput::CommentText,
       {"開催場所", "R", "馬番", "馬名", "基準オッズ", "基準人気順位", "勝率", "連対率", "複勝率", "コメント"}},
      {ViewerOutput::RaceCopy, {"開催場所", "R", "馬番", "馬名", "名称", "勝率", "連対率", "複勝率", "単回収率"}},
      {ViewerOutput::FavoriteCopy,
       {"グループ名", "名称", "勝率", "連対率", "複勝率", "単回収率", "開催場所", "R", "馬番", "馬名"}},
  };
  return kItems.at(output);
}

// The columns are checked before any row is read, so a hidden item is reported even when the query
// returned no rows.
OutputText formatViewerOutput(ViewerOutput output, const DisplayRows& rows) {
  for (const char* item : viewerOutputItems(output)) {
    if (rows.column(item) < 0)
      return {{}, std::string("「") + item + "」が表示されていないため出力できません。表示設定で表示して下さい"};
  }
  try {
    switch (output) {
      case ViewerOutput::FullText:
        return {fileText("レース No     馬名           騎情Ｑ総激  基準      勝率 連対率 複勝率 単回収 複回収  お気に入り名称",
                         rows, fullLine), {}};
      case ViewerOutput::MailText:
        return {fileText("レース No     馬名           基準      勝率 連対率 複勝率 単回 複回" + std::string(kCrLf) +
                             kMailIndent + "[お気に入り名称]",
                         rows, mailLines), {}};
      case ViewerOutput::CompactText:
        return {fileText(" 場\u3000R\u3000馬 馬名               お気に入り名称\u3000  \u3000\u3000\u3000\u3000\u3000\u3000   勝率  連率  複率  単回",
                         rows, compactLine), {}};
      case ViewerOutput::CommentText:
        return {fileText("レース\u3000馬番\u3000馬名\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000基準\u3000\u3000\u3000勝率\u3000\u3000連対率\u3000複勝率",
                         rows, commentLines), {}};
      case ViewerOutput::RaceCopy:
        return {raceCopy(rows), {}};
      case ViewerOutput::FavoriteCopy:
        return {favoriteCopy(rows), {}};
    }
  } catch (const OutputProblem& problem) {
    return {{}, problem.message};
  }
  return {};
}

// The by-favorite copy prints a heading at each change of favorite, so it needs the query that
// keeps a favorite's rows together.
OutputText makeViewerOutput(db::Connection& store, const DisplayQuery& query, ViewerOutput output) {
  const std::string sql = output == ViewerOutput::FavoriteCopy ? query.byFavoriteText() : query.text();
  return formatViewerOutput(output, readDisplayRows(store, sql));
}

void writeViewerOutputFile(const std::string& path, const std::string& text) { writeFileBytes(path, utf8ToCp932(text)); }

}  // namespace kv::favorites
