/*
 * Prepares what the viewer needs before its window appears: settings from the command line, an
 * open store with its display settings table, and today's favorites. Parsing touches no session;
 * its result is copied into the settings, which the generator later reads from the session
 * together with the catalog and store. The store has to be opened before generation, which does
 * nothing without one. Opening problems handled here come back as a result that also tells whether
 * the user was already informed.
 */
#include "favorites/core/viewer_startup.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "common/catalog/trimmed_catalog_reader.h"
#include "common/db/access_layer.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/settings/app_paths.h"
#include "common/settings/velk_settings.h"
#include "favorites/core/race_symbols.h"
#include "favorites/core/viewer_generator.h"

namespace kv::favorites {
namespace {

constexpr const char* kProcedure = "Main";

// Changes only a to z and keeps the byte length, so a position found in the upper-case copy is
// valid in the original text. Bytes of multi-byte characters outside that range stay as they are.
std::string upperAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; });
  return text;
}

// MAXYMD of the first row a statement gives, "" for none or Null.
std::string firstDate(db::Connection& store, const std::string& sql) {
  auto rs = store.openSnapshot(sql);
  return rs->eof() ? std::string() : rs->text("MAXYMD");
}

}  // namespace

ViewerCommandLine parseViewerCommandLine(const std::string& commandLine) {
  ViewerCommandLine parsed;
  // Switches are searched in the upper-case copy, which makes them case-insensitive and
  // independent of their order.
  const std::string upper = upperAscii(commandLine);
  parsed.noLateInfo = upper.find("/CHOKUNASI") != std::string::npos;
  parsed.skip = upper.find("/SKIP") != std::string::npos;
  constexpr std::string_view kRaceKeySwitch = "/RKEY=";
  if (const std::size_t at = upper.find(kRaceKeySwitch); at != std::string::npos) {
    const std::size_t start = at + kRaceKeySwitch.size();
    const std::size_t end = commandLine.find(' ', start);
    // The key is cut from the original text, so its case is kept. It ends at the next blank or the
    // end of the line: "/rkey=01240811 /skip" has its key at position 6 and the blank at 14,
    // giving "01240811".
    parsed.raceKey = commandLine.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  return parsed;
}

void applyCommandLine(ViewerRunSettings& settings, const ViewerCommandLine& commandLine) {
  settings.noLateInfo = commandLine.noLateInfo;
  settings.raceKey = commandLine.raceKey;
  // Both derived texts are cleared without a key, so none from an earlier call remain.
  if (settings.raceKey.empty()) {
    settings.raceKeyCourseName.clear();
    settings.raceKeyRaceNumber.clear();
  } else {
    settings.raceKeyCourseName = courseName(settings.raceKey.substr(0, 2));
    // For "01240811" the course name comes from "01" (札幌) and the race number is "11". The length
    // check is needed because substr() throws when its start lies beyond the end; a key of six
    // characters or fewer gets an empty number.
    settings.raceKeyRaceNumber = settings.raceKey.size() > 6 ? settings.raceKey.substr(6, 2) : std::string();
  }
  settings.dateMode = DateMode::Today;
}

ViewerStartup openViewerStore(ViewerSession& viewer, Ui& ui, const std::string& version) {
  VelkSettings velk;
  GetIniFile(velk);
  readTrimmedCatalogViewer(viewer.catalog);
  // The application name is set before the first notice is logged.
  errorLogger().LogAppName = executableName();
  errorLogger().notice("起動しました(Version " + version + ")", kProcedure);

  if (viewer.catalog.strDBName.empty() || !fileExists(viewer.catalog.strDBName)) {
    const std::string text =
        "KVAnalyze.mdbが存在しないため処理を中止します。一度ＫＶＡを起動後再度行って下さい";
    ui.message(text, MsgIcon::None, kViewerTitle);
    // The last value marks the message as already shown, which keeps startViewer() from reporting
    // it again.
    return {false, text, true};
  }
  viewer.store = db::DBOpn(viewer.catalog.strDBName);
  if (!viewer.store) {
    // The reason is taken from the last logged error, with a general text when there is none. No
    // message is shown here; the caller does that.
    const auto& last = errorLogger().lastError();
    return {false, last ? last->description : "ストアを開けませんでした"};
  }
  subDB_Init(*viewer.store);
  return {true, {}};
}

void subDB_Init(db::Connection& store) {
  // Each statement gets its own try block, so one failure does not stop those after it.
  auto run = [&](const std::string& sql) {
    try {
      store.Execute(sql);
    } catch (const std::exception&) {
      // A row that exists already (or a table that could not be made) is
      // left as it is; the next statement still runs.
    }
  };
  bool exists = true;
  try {
    // The query serves only as a probe: its result is dropped, and an exception is taken to mean
    // that the table has to be created.
    store.openSnapshot("select * from 本日のお気に入り表示設定");
  } catch (const std::exception&) {
    exists = false;
  }
  if (!exists) {
    // The primary key on 項目名 allows one row per item, which the insert at the end of this function
    // relies on.
    run("CREATE TABLE 本日のお気に入り表示設定   (項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,テーブル名 CHAR(20),"
        "PRIMARY KEY(項目名 ))");
    using Row = std::tuple<const char*, int, int, const char*>;
    static constexpr const char* kShown = "T本日のお気に入り";
    static constexpr const char* kStored = "お気に入り";
    // Each row gives item name, display order, size and source table, in the column order of the
    // CREATE TABLE, because the INSERT names no columns. The array size must match the number of
    // rows: too many do not compile, and missing ones would be null pointers.
    static const std::array<Row, 47> kRows = {{
        {"開催場所", 1, 3, kShown}, {"R", 2, 2, kShown}, {"馬番", 3, 2, kShown}, {"馬名", 4, 13, kShown},
        {"騎手印", 5, 2, kShown}, {"情報印", 6, 2, kShown}, {"QPT印", 7, 2, kShown}, {"総合印", 8, 2, kShown},
        {"激走印", 9, 2, kShown}, {"基準オッズ", 10, 4, kShown}, {"基準人気順位", 11, 2, kShown},
        {"グループ名", 12, 12, kShown}, {"名称", 13, 12, kShown}, {"勝率", 14, 5, kShown},
        {"連対率", 15, 5, kShown}, {"複勝率", 16, 5, kShown}, {"単回収率", 17, 5, kShown},
        {"複回収率", 18, 5, kShown}, {"コメント", 19, 10, kShown}, {"直前オッズ指数", 20, 4, kShown},
        {"直前パドック指数", 21, 4, kShown}, {"直前馬具変更情報", 22, 2, kShown}, {"着順", 23, 2, kShown},
        {"単勝払戻", 24, 5, kShown}, {"複勝払戻", 25, 5, kShown},
        {"総件数", 0, 10, kStored}, {"１着件数", 0, 10, kStored}, {"２着件数", 0, 10, kStored},
        {"３着件数", 0, 10, kStored}, {"着外件数", 0, 10, kStored}, {"単平均配当", 0, 10, kStored},
        {"単最高配当", 0, 10, kStored}, {"複平均配当", 0, 10, kStored}, {"複最高配当", 0, 10, kStored},
        {"最高配当抜き単回収率", 0, 10, kStored}, {"最高配当抜き複回収率", 0, 10, kStored},
        {"レース件数", 0, 10, kStored}, {"レース勝率", 0, 10, kStored}, {"レース連対率", 0, 10, kStored},
        {"レース複勝率", 0, 10, kStored}, {"平均頭数", 0, 10, kStored}, {"最低勝率", 0, 10, kStored},
        {"最低連対率", 0, 10, kStored}, {"最低複勝率", 0, 10, kStored}, {"戻り均等単回収率", 0, 10, kStored},
        {"戻り均等最低単回収率", 0, 10, kStored}, {"登録日時", 0, 10, kStored},
    }};
    for (const auto& [item, order, size, table] : kRows)
      run(std::string("INSERT INTO 本日のお気に入り表示設定 VALUES ('") + item + "' , " + std::to_string(order) + "," +
          std::to_string(size) + " ,'" + table + "')");
  }
  // Runs at every start, even when the table was there before. Once the row exists, the primary
  // key rejects the duplicate and run() ignores the error, so a stored order or size is not
  // overwritten.
  run("INSERT INTO 本日のお気に入り表示設定 VALUES ('作者名' , 0,5 ,'お気に入り')");
}

std::string todaysFavoritesDate(db::Connection& store) {
  // No MAX and no ordering here: the first row's date stands for the whole table.
  return firstDate(store, "select 年月日 AS MAXYMD from T本日のお気に入り");
}

std::string latestCardDate(db::Connection& store) {
  return firstDate(store, "select MAX(年月日) AS MAXYMD from T番組データ");
}

bool generateAtStartup(ViewerSession& viewer, Ui& ui, bool skip) {
  if (skip || !viewer.store) return false;
  // The question is asked only when the favorites' date equals the newest card date; otherwise
  // generation starts without asking.
  if (todaysFavoritesDate(*viewer.store) == latestCardDate(*viewer.store)) {
    const MsgAnswer answer = ui.msgBox({"既に本日のお気に入りは作成済です。再作成しますか？", MsgButtons::YesNo,
                                        MsgIcon::None, kViewerTitle, true});
    if (answer == MsgAnswer::No) return false;
  }
  // False from funFavoCreate() means no row was written, which also covers a run ended by an error
  // before its first row. The result below tells that a run took place, not that it wrote
  // anything.
  if (!funFavoCreate(viewer, ui)) ui.message("本日のお気に入りは１件もありません", MsgIcon::None, kViewerTitle);
  return true;
}

}  // namespace kv::favorites
