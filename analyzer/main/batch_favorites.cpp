/*
 * Runs the favorites commands of the command line without a window: add, export, import,
 * recalculate and convert. Arguments are parsed and cross-checked into BatchFavoritesOptions
 * first; then runBatchFavorites starts a headless state and hands it to one run function. These
 * functions call the core's favorites routines and replace their dialogs with values from the
 * options. Each prints its counts or outcome and returns an exit status.
 */
#include "analyzer/main/batch_favorites.h"

#include <charconv>
#include <filesystem>
#include <iostream>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/favorites/choku_convert.h"
#include "analyzer/core/favorites/favorite_add.h"
#include "analyzer/core/favorites/favorite_export.h"
#include "analyzer/core/favorites/favorite_import.h"
#include "analyzer/core/favorites/favorite_recalc.h"
#include "analyzer/core/favorites/favorite_tree_model.h"
#include "analyzer/core/favorites/favorite_window.h"
#include "analyzer/core/files/condition_text.h"
#include "analyzer/main/batch_session.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/text/command_line.h"

namespace kv::analyzer {
namespace {

constexpr const char* kProgram = kBatchProgram;

// takesFile says that the argument after the flag is the file name, which the parser stores in
// options.file. The table serves both the quick test for a command and the full parse.
struct CommandName {
  const char* flag;
  FavoritesCommand command;
  bool takesFile;
};
constexpr CommandName kCommands[] = {
    {"--favorite-add", FavoritesCommand::Add, true},       {"--favorite-export", FavoritesCommand::Export, true},
    {"--favorite-import", FavoritesCommand::Import, true}, {"--recalc", FavoritesCommand::Recalc, false},
    {"--choku-convert", FavoritesCommand::ChokuConvert, false}};

// Reads a whole 32-bit number, in decimal or after 0x in hexadecimal; leftover characters, as in
// "12a", give nothing. "0x0000FF" gives 255.
std::optional<std::int32_t> parseColor(const std::string& text) {
  const bool hex = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  // Hexadecimal is read as unsigned so that all 32 bits can be given: "0xFFFFFFFF" becomes -1,
  // while the same amount written in decimal is out of range. from_chars does not accept the 0x
  // prefix itself, hence the skip of two characters above.
  if (hex) {
    std::uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, 16);
    if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
    return static_cast<std::int32_t>(value);
  }
  std::int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
  return value;
}

// Splits at commas and drops empty pieces, so "A,,B," gives A and B. Blanks around a name are kept
// as part of it.
std::vector<std::string> splitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // The end position itself is allowed: after a trailing comma start equals the size, and substr
  // then gives an empty piece instead of throwing.
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!name.empty()) names.push_back(name);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

// Loads the condition file into a window model, analyses it and stores the result as a favorite.
// The analysis comes before mnuFavoAdd, so a failed one ends here and nothing is added.
int runAdd(AnalyzerState& state, const BatchFavoritesOptions& options, Ui& ui) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(options.file, ec)) {
    std::cerr << kProgram << ": 条件ファイルがありません: " << options.file << '\n';
    return kBatchFavoritesFailed;
  }
  AnalysisWindowModel window;
  prepareNewAnalysisWindow(window, captionFromPath(options.file));
  // A nonzero return is reported as a warning, and the run goes on with the conditions that were
  // loaded.
  if (subJoukenLoad(state, window, options.file, JoukenLoadMode::File) != 0)
    std::cerr << kProgram << ": 読み込めなかった条件があります: " << options.file << '\n';
  if (!subBunseki(state, window, ui, false)) {
    std::cerr << kProgram << ": 分析できませんでした。お気に入りに追加しませんでした: " << options.file << '\n';
    return kBatchFavoritesFailed;
  }
  // The dialog in add mode: an existing favorite's group, flag and colour
  // unless the command line chooses them.
  FavoriteDialogValues values;
  // Stands in for the interactive dialog. The tree is loaded with the wanted name already in v, so
  // its group, flag and colour can serve as defaults, and the command line's values are laid over
  // them.
  const FavoriteDialog dialog = [&](FavoriteDialogValues& v) {
    v.strFavoName = options.name;
    FavoriteTreeModel tree(v);
    tree.Form_Load(*state.dbMain);
    // Set again after the load, so the name from the command line stands whatever the load left in
    // v.
    v.strFavoName = options.name;
    v.strFavoGroup = options.group.value_or(v.strFavoGroup);
    // --hidden always wins; without it the flag from the tree is kept. There is no option that
    // forces the favorite to be shown.
    v.blnFavoHyouji = options.hidden ? false : tree.chkHyouji;
    v.lngFavoColor = options.color.value_or(tree.nameBackColor);
  };
  const FavoAddOutcome outcome = mnuFavoAdd(state, window, values, dialog, ui);
  switch (outcome) {
    case FavoAddOutcome::Stored:
      std::cout << "お気に入りに追加しました: " << values.strFavoName << "（グループ: " << values.strFavoGroup << "）\n";
      return kBatchFavoritesOk;
    case FavoAddOutcome::Declined:
      std::cout << "既に登録されているため追加しませんでした: " << values.strFavoName << '\n';
      return kBatchFavoritesDeclined;
    case FavoAddOutcome::NotApplicable:
      std::cerr << kProgram << ": 単複分析の条件ファイルだけをお気に入りに追加できます\n";
      return kBatchFavoritesFailed;
    default:
      std::cerr << kProgram << ": お気に入りに追加できませんでした: " << options.name << '\n';
      return kBatchFavoritesFailed;
  }
}

int runExport(AnalyzerState& state, const BatchFavoritesOptions& options, ScriptedUi& ui) {
  // The routine asks the ui for its file, so the path from the command line is placed there as the
  // prepared answer before the call.
  ui.fileAnswers = {options.file};
  const auto written = subFavoExport(state, favoriteExportWhere(options.shownOnly, options.names), ui);
  std::cout << "エクスポートしました: " << written.value_or(0) << " 件 → " << options.file << '\n';
  return kBatchFavoritesOk;
}

int runImport(AnalyzerState& state, const BatchFavoritesOptions& options, ScriptedUi& ui) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(options.file, ec)) {
    std::cerr << kProgram << ": インポートするファイルがありません: " << options.file << '\n';
    return kBatchFavoritesFailed;
  }
  ui.fileAnswers = {options.file};
  FavoriteDialogValues values;
  // No --group and an empty --group both arrive here as an empty group name.
  const FavoImportOutcome outcome = subFavoImport(state, options.group.value_or(""), options.prefix, values, ui);
  std::cout << "インポートしました: " << outcome.stored << " 件";
  if (outcome.declined > 0) std::cout << "（上書きしなかった " << outcome.declined << " 件）";
  std::cout << '\n';
  // Records stored before the stop remain, so the message gives their number, and the line too
  // when stoppedAtLine is above 0.
  if (!outcome.completed) {
    std::cerr << kProgram << ": インポートを中断しました: " << outcome.path;
    if (outcome.stoppedAtLine > 0) std::cerr << " 行 " << outcome.stoppedAtLine;
    std::cerr << "（それまでの " << outcome.stored << " 件は登録済みです）: " << outcome.error << '\n';
    return kBatchFavoritesFailed;
  }
  // Reached after a complete import, so a refused overwrite gets its own status; an aborted import
  // has already returned as failed, even if it had refusals too.
  return outcome.declined > 0 ? kBatchFavoritesDeclined : kBatchFavoritesOk;
}

int runRecalc(AnalyzerState& state, const BatchFavoritesOptions& options, Ui& ui) {
  RecalcDialogModel dialog;
  // The numbers are those of the radio buttons in RecalcDialog: 0 for shown favorites, 1 for all,
  // 2 for one group. A group takes precedence over shownOnly, though the parser rejects that pair
  // for --recalc.
  dialog.optSai = options.group ? 2 : (options.shownOnly ? 0 : 1);
  dialog.cboGroup = options.group.value_or("");
  const FavoRecalcOutcome outcome = subFavoRecalc(state, dialog.whereText(), ui);
  std::cout << "再計算しました: " << outcome.recalculated << " 件（該当データなしで変更なし " << outcome.unchanged
            << " 件）\n";
  if (outcome.refused > 0)
    std::cerr << kProgram << ": 条件からＷＨＥＲＥ文を作成できないため再計算しなかったお気に入り: " << outcome.refused
              << " 件\n";
  // A cancelled run or a single refused favorite makes the whole command fail, although the count
  // of recalculated ones has been printed. Unchanged favorites do not affect the status.
  return outcome.cancelled || outcome.refused > 0 ? kBatchFavoritesFailed : kBatchFavoritesOk;
}

// Skipped favorites are reported but leave the status at success; refused ones turn it into a
// failure.
int runChokuConvert(AnalyzerState& state, Ui& ui) {
  const ChokuConvertOutcome outcome = subChokuConvert(state, ui);
  std::cout << "直前なしモードに変換しました: " << outcome.converted << " 件（ＷＨＥＲＥ条件が無くなり登録できなかった "
            << outcome.skipped << " 件）\n";
  if (outcome.refused > 0)
    std::cerr << kProgram << ": 条件からＷＨＥＲＥ文を作成できないため登録しなかったお気に入り: " << outcome.refused
              << " 件\n";
  return outcome.refused > 0 ? kBatchFavoritesFailed : kBatchFavoritesOk;
}

}  // namespace

// Looks for a command flag at any position without checking the rest. The scan goes on after a
// match because a later --help or -h still turns the answer to false.
bool isBatchFavoritesCommand(int argc, char** argv) {
  bool found = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return false;
    for (const CommandName& c : kCommands)
      if (arg == c.flag) found = true;
  }
  return found;
}

// Reads the arguments in one pass and then checks the combinations, since options may come in any
// order around the command. On failure it returns nothing and leaves the message in error.
std::optional<BatchFavoritesOptions> parseBatchFavoritesArguments(const std::vector<std::string>& args,
                                                                  std::string& error) {
  BatchFavoritesOptions options;
  bool haveCommand = false;
  bool haveName = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::optional<std::string> v;
    const CommandName* command = nullptr;
    for (const CommandName& c : kCommands)
      if (arg == c.flag) command = &c;
    if (command) {
      // One command per run: a second flag is an error even if it repeats the first.
      if (haveCommand) {
        error = "コマンドは一つだけ指定してください: " + arg;
        return std::nullopt;
      }
      haveCommand = true;
      options.command = command->command;
      if (command->takesFile) {
        if (!(v = optionValue(args, i, error))) return std::nullopt;
        options.file = *v;
      }
    } else if (arg == "--name") {
      if (!(v = optionValue(args, i, error))) return std::nullopt;
      options.name = *v;
      haveName = true;
    } else if (arg == "--group") {
      if (!(v = optionValue(args, i, error))) return std::nullopt;
      options.group = *v;
    } else if (arg == "--prefix") {
      if (!(v = optionValue(args, i, error))) return std::nullopt;
      options.prefix = *v;
    } else if (arg == "--hidden") {
      options.hidden = true;
    } else if (arg == "--color") {
      if (!(v = optionValue(args, i, error))) return std::nullopt;
      options.color = parseColor(*v);
      // An empty colour later means that none was given, so a failed parse must be caught here or
      // it would pass as a missing option.
      if (!options.color) {
        error = "--color は 32 ビットの整数（10 進数か 0x で始まる 16 進数）です: " + *v;
        return std::nullopt;
      }
    } else if (arg == "--shown") {
      options.shownOnly = true;
    } else if (arg == "--names") {
      if (!(v = optionValue(args, i, error))) return std::nullopt;
      options.names = splitNames(*v);
    } else if (arg == "--yes" || arg == "--no") {
      // The last of --yes and --no wins. With neither, answerYes stays unset and runBatchFavorites
      // takes it as No.
      options.answerYes = arg == "--yes";
    } else if (arg == "--user") {
      if (!(v = optionValue(args, i, error))) return std::nullopt;
      options.user = *v;
    } else {
      error = "不明な引数です: " + arg;
      return std::nullopt;
    }
  }
  if (!haveCommand) {
    error = "コマンドがありません";
    return std::nullopt;
  }
  // Catches a file argument that is present but empty, as in --favorite-export "".
  if (options.file.empty() &&
      (options.command == FavoritesCommand::Add || options.command == FavoritesCommand::Export ||
       options.command == FavoritesCommand::Import)) {
    error = "ファイル名を指定してください";
    return std::nullopt;
  }
  if (options.command == FavoritesCommand::Add && (!haveName || options.name.empty())) {
    error = "--favorite-add には --name でお気に入りの名称を指定してください";
    return std::nullopt;
  }
  // --group conflicts with --shown for --recalc alone, where both choose the favorites. --names
  // conflicts whatever the command is.
  if (options.shownOnly && (!options.names.empty() || (options.command == FavoritesCommand::Recalc && options.group))) {
    error = "--shown は --names / --group と一緒に指定できません";
    return std::nullopt;
  }
  // An empty name would still select the group option in runRecalc and search for a group without
  // a name. For an import it is allowed and counts as not given.
  if (options.command == FavoritesCommand::Recalc && options.group && options.group->empty()) {
    error = "--group にはグループ名を指定してください";
    return std::nullopt;
  }
  return options;
}

// The texts are kept by hand, so a change to kCommands, the parser or the exit statuses has to be
// repeated here.
const char* batchFavoritesHelp() {
  return "使い方: KVAnalyze --favorite-add 条件ファイル.kvb --name 名称 [--group グループ] [--hidden] [--color 色]\n"
         "        KVAnalyze --favorite-export 出力.kva [--shown | --names 名称1,名称2,...]\n"
         "        KVAnalyze --favorite-import 入力.kva [--group グループ] [--prefix 文字列]\n"
         "        KVAnalyze --recalc [--shown | --group グループ]\n"
         "        KVAnalyze --choku-convert\n"
         "        （共通: [--yes | --no] [--user 作者名]）\n"
         "\n"
         "  --favorite-add     条件ファイルを分析し、結果をお気に入りに追加します。--group を省くと既存の\n"
         "                     お気に入りのグループ（新規は「お気に入り」）、--hidden で本日のお気に入りに\n"
         "                     表示しない、--color は名称の色（0x00BBGGRR、10 進数か 0x…）。\n"
         "  --favorite-export  お気に入りをエクスポートファイル（CP932、CR LF）に出力します。--shown は表示する\n"
         "                     お気に入りのみ、--names は指定した名称のみ。\n"
         "  --favorite-import  エクスポートファイルを読み込みます。--group でグループ名を変更、--prefix で\n"
         "                     名称の先頭に文字列を付加します。途中で失敗したときはそれまでの登録を残し、\n"
         "                     ファイルと行を表示します。\n"
         "  --recalc           お気に入りを再分析して成績を保存します（既定は全て、--shown は表示するもののみ、\n"
         "                     --group は指定したグループのみ）。\n"
         "  --choku-convert    直前情報の条件を除いたお気に入りで「お気に入り直前なし」を作り直します。\n"
         "  --yes / --no       上書きなどの確認に「はい」/「いいえ」で答えます（既定は「いいえ」）。\n"
         "\n"
         "終了コード: 0 成功、1 起動処理の失敗、2 引数の誤り、3 失敗（ファイルが無い、分析結果が無い、\n"
         "            条件からＷＨＥＲＥ文を作成できない、インポートの中断、再計算の中止など）、\n"
         "            4 上書きしなかったお気に入りがある。\n";
}

// argv[0] is the program and is skipped, so argc must be at least 1. Bad arguments end here with
// the message and the help text, before any startup work.
int runBatchFavoritesCommand(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = parseBatchFavoritesArguments(args, error);
  if (!options) {
    std::cerr << kProgram << ": " << error << "\n\n" << batchFavoritesHelp();
    return kBatchFavoritesBadArguments;
  }
  return runBatchFavorites(*options);
}

int runBatchFavorites(const BatchFavoritesOptions& options) {
  // Everything a person would see goes to standard error; every Yes/No
  // question gets the answer of --yes / --no (No without them).
  ConsoleUi ui(kProgram, std::cerr);
  ui.answerYes = options.answerYes.value_or(false);
  AnalyzerState state;
  // Nothing is run when startup fails, and the separate status lets a script tell this from a
  // failed command.
  if (!startHeadless(state, ui, options.user)) return kBatchFavoritesStartupFailed;
  // Declared outside the try block, so it still exists when the catch below logs an error.
  ErrorEcho log(kProgram);
  int status = kBatchFavoritesFailed;
  try {
    switch (options.command) {
      case FavoritesCommand::Add:
        status = runAdd(state, options, ui);
        break;
      case FavoritesCommand::Export:
        status = runExport(state, options, ui);
        break;
      case FavoritesCommand::Import:
        status = runImport(state, options, ui);
        break;
      case FavoritesCommand::Recalc:
        status = runRecalc(state, options, ui);
        break;
      case FavoritesCommand::ChokuConvert:
        status = runChokuConvert(state, ui);
        break;
    }
  } catch (const KvError& e) {
    // A KvError from any of the commands ends as a logged failure. Exceptions of other types are
    // not caught here and reach the caller.
    errorLogger().error(e, "KVAnalyze");
    status = kBatchFavoritesFailed;
  }
  return status;
}

}  // namespace kv::analyzer
