/*
 * Writes one of the viewer's text outputs to a file without a window. parseTextArguments() turns
 * the arguments into a kind of output, a file name and display filters, bringing race and course
 * into the form the filters use. runText() then starts a windowless viewer, settles the date,
 * builds the query from the filters and the shown items, makes the text and writes it. Writing is
 * the last step, so a date without rows, a problem reported by the output or an earlier exception
 * leaves nothing written; those cases share one exit code.
 */
#include "favorites/main/batch_text.h"

#include <iostream>
#include <map>

#include "common/db/sql_literal.h"
#include "common/errors.h"
#include "common/text/command_line.h"
#include "favorites/core/display_settings.h"
#include "favorites/core/query_scope.h"
#include "favorites/core/race_symbols.h"
#include "favorites/core/viewer_startup.h"
#include "favorites/main/headless_viewer.h"

namespace kv::favorites {
namespace {

// The words accepted after --text and --copy; a word missing here is refused by the parser.
const std::map<std::string, ViewerOutput> kTextKinds = {{"full", ViewerOutput::FullText},
                                                        {"mail", ViewerOutput::MailText},
                                                        {"compact", ViewerOutput::CompactText},
                                                        {"comment", ViewerOutput::CommentText}};
const std::map<std::string, ViewerOutput> kCopyKinds = {{"race", ViewerOutput::RaceCopy},
                                                        {"favorite", ViewerOutput::FavoriteCopy}};

// Empty text is not a number, which lets raceTag() call std::stoi without a check of its own.
bool isDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool isDateText(const std::string& text) {
  return text.size() == 10 && text[4] == '/' && text[7] == '/' && isDigits(text.substr(0, 4)) &&
         isDigits(text.substr(5, 2)) && isDigits(text.substr(8, 2));
}

// "11", "011" or "11R" as the race option's tag "11"; "" when it is no race.
std::string raceTag(std::string text) {
  if (text.ends_with('R') || text.ends_with('r')) text.pop_back();
  // Three digits at most, which keeps std::stoi in range. 7R loses its letter and becomes 07, 011
  // becomes 11, and 0 or 13 gives an empty tag.
  if (!isDigits(text) || text.size() > 3) return {};
  const int number = std::stoi(text);
  if (number < 1 || number > 12) return {};
  return (number < 10 ? "0" : "") + std::to_string(number);
}

std::string newestDate(db::Connection& store) {
  // Descending order puts the newest date in the first row, so reading one row is enough; an empty
  // table gives an empty string.
  auto rs = store.openSnapshot("select 年月日 from T本日のお気に入り group by 年月日 order by 年月日 desc");
  return rs->eof() ? std::string() : boxDate(rs->text("年月日"));
}

bool hasDate(db::Connection& store, const std::string& date) {
  return !store.openSnapshot("select 年月日 from T本日のお気に入り where 年月日=" + sqlQuoted(eightDigitDate(date)))->eof();
}

}  // namespace

bool isTextCommand(int argc, char** argv) {
  // Scanning stops at the first match, so a --help placed before --text or --copy gives false.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return false;
    if (arg == "--text" || arg == "--copy") return true;
  }
  return false;
}

std::optional<TextOptions> parseTextArguments(const std::vector<std::string>& args, std::string& error) {
  TextOptions options;
  bool kindGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Points at the field that takes this option's value; still null after the comparisons below
    // means an unknown argument.
    std::string* filter = nullptr;
    if (arg == "--text" || arg == "--copy") {
      const auto v = optionValue(args, i, error);
      if (!v) return std::nullopt;
      const auto& kinds = arg == "--text" ? kTextKinds : kCopyKinds;
      const auto kind = kinds.find(*v);
      // A second --text or --copy is refused even with the same word, and that message takes
      // precedence over the one for an unknown word.
      if (kind == kinds.end() || kindGiven) {
        error = kindGiven ? "--text と --copy は一つだけ指定して下さい"
                          : arg + (arg == "--text" ? " は full, mail, compact, comment のどれかです: "
                                                   : " は race, favorite のどちらかです: ") + *v;
        return std::nullopt;
      }
      options.output = kind->second;
      kindGiven = true;
      continue;
    }
    if (arg == "--out") filter = &options.out;
    if (arg == "--date") filter = &options.filters.date;
    if (arg == "--course") filter = &options.filters.course;
    if (arg == "--race") filter = &options.filters.race;
    if (arg == "--group") filter = &options.filters.group;
    if (arg == "--name") filter = &options.filters.name;
    if (arg == "--author") filter = &options.filters.author;
    if (!filter) {
      error = "不明な引数です: " + arg;
      return std::nullopt;
    }
    const auto v = optionValue(args, i, error);
    if (!v) return std::nullopt;
    *filter = *v;
  }
  if (!kindGiven) {
    error = "--text または --copy を指定して下さい";
    return std::nullopt;
  }
  if (options.out.empty()) {
    error = "--out で出力ファイルを指定して下さい";
    return std::nullopt;
  }
  // Empty means not given; runText() then fills in the newest date.
  if (!options.filters.date.empty() && !isDateText(options.filters.date)) {
    error = "--date は yyyy/mm/dd で指定して下さい: " + options.filters.date;
    return std::nullopt;
  }
  if (!options.filters.race.empty()) {
    const std::string tag = raceTag(options.filters.race);
    if (tag.empty()) {
      error = "--race は 1 から 12 のレース番号で指定して下さい: " + options.filters.race;
      return std::nullopt;
    }
    // From here on the race is the two-digit tag, so 7 and 7R filter alike as 07.
    options.filters.race = tag;
  }
  // A two-digit course code stands for its course name, as the options show it.
  if (options.filters.course.size() == 2 && isDigits(options.filters.course)) {
    // Other text is kept unchanged; a code without a name is an error.
    const std::string name = courseName(options.filters.course);
    if (name.empty()) {
      error = "--course のコースコードがありません: " + options.filters.course;
      return std::nullopt;
    }
    options.filters.course = name;
  }
  return options;
}

const char* textHelp() {
  return "使い方: KVFavorites --text full|mail|compact|comment --out FILE [絞り込み]\n"
         "       KVFavorites --copy race|favorite --out FILE [絞り込み]\n"
         "\n"
         "  画面と同じテキスト出力を、画面なしでファイルに書きます（コードページ 932、CR LF）。\n"
         "  --text full     テキスト整形して保存（「グループ」のダブルクリック）\n"
         "  --text mail     メール用にテキスト整形して保存（「名称」のダブルクリック）\n"
         "  --text compact  簡易テキスト整形して保存（「作者名」のダブルクリック）\n"
         "  --text comment  コメント付でテキスト整形して保存（「開催日」のクリック）\n"
         "  --copy race     レース別にお気に入りをコピー（クリップボードの内容をファイルへ）\n"
         "  --copy favorite お気に入り別にコピー\n"
         "絞り込み（画面の絞り込みと同じ。省略すると「全て」）:\n"
         "  --date yyyy/mm/dd  開催日（省略時は T本日のお気に入り の最新日）\n"
         "  --course 東京|05   開催場所（場所名または 2 桁のコースコード）\n"
         "  --race 11          レース番号（1〜12）\n"
         "  --group G  --name N  --author A   グループ、名称、作者名\n"
         "表示設定で表示していない項目を使う出力や、空欄の値がある行はメッセージを出し、ファイルを書きません。\n"
         "終了コード: 0 出力した、1 起動処理の失敗、2 引数の誤り、3 出力しなかった。\n";
}

int runTextCommand(int argc, char** argv) {
  return runCommandLine(argc, argv, parseTextArguments, textHelp(), kTextBadArguments, runText);
}

int runText(const TextOptions& options) {
  HeadlessViewer headless;
  if (!headless.start()) return kTextStartupFailed;
  ConsoleUi& ui = headless.ui;
  try {
    db::Connection& store = *headless.session.store;
    DisplayFilters filters = options.filters;
    if (filters.date.empty()) filters.date = newestDate(store);
    // An empty date here means the table holds none; a given date without rows ends the same way,
    // with the date put in front of the message.
    if (filters.date.empty() || !hasDate(store, filters.date)) {
      ui.message((filters.date.empty() ? std::string() : filters.date + "の") + "本日のお気に入りは１件もありません",
                 MsgIcon::None, kViewerTitle);
      return kTextNotWritten;
    }
    const DisplayQuery query = buildDisplayQuery(filters, readShownItems(store), DisplayColumns::read(store));
    const OutputText text = makeViewerOutput(store, query, options.output);
    // Checked before the file is touched, so a refused output leaves an existing file as it was.
    if (!text.ok()) {
      ui.message(text.problem, MsgIcon::Exclamation, kViewerTitle);
      return kTextNotWritten;
    }
    writeViewerOutputFile(options.out, text.text);
  } catch (const std::exception& e) {
    // Query and write errors both land here and count as not written.
    std::cerr << kProgramName << ": " << e.what() << '\n';
    return kTextNotWritten;
  }
  return kTextOk;
}

}  // namespace kv::favorites
