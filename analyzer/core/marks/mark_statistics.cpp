#include "analyzer/core/marks/mark_statistics.h"

#include <sqlite3.h>

#include "analyzer/core/marks/mark_columns.h"
#include "analyzer/core/marks/mark_runner_query.h"
#include "analyzer/core/marks/mark_table_writer.h"
#include "analyzer/core/marks/mark_values.h"
#include "common/db/sql_literal.h"
#include "common/db/transaction.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer::marks {
namespace {

constexpr const char* kProcedure = "subMarkBunseki";
constexpr long kRowsBetweenEvents = 4096;  // the progress window repaints; the run is not cancelled

// Dropping the earlier table frees as many pages as the new one fills. The
// engine's secure deletion would first overwrite each freed page with zeros
// (and journal it), doubling the run's writes for a table of derived figures
// that holds nothing to hide; for the drop it overwrites only what costs no
// extra writes. The connection's setting comes back afterwards.
class FastDelete {
 public:
  explicit FastDelete(db::Connection& db) : db_(db.handle()) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA main.secure_delete", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      previous_ = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_exec(db_, "PRAGMA main.secure_delete = FAST", nullptr, nullptr, nullptr);
  }
  ~FastDelete() {
    if (previous_ >= 0)
      sqlite3_exec(db_, ("PRAGMA main.secure_delete = " + std::to_string(previous_)).c_str(), nullptr, nullptr,
                   nullptr);
  }
  FastDelete(const FastDelete&) = delete;
  FastDelete& operator=(const FastDelete&) = delete;

 private:
  sqlite3* db_;
  int previous_ = -1;
};

void registerTodayColumns(db::Connection& db, const std::string& storePath) {
  db.Execute("DELETE FROM Sアドイン項目管理 WHERE テーブル名 = '本日の印別成績'");
  db::Statement insert = db.prepare("INSERT INTO Sアドイン項目管理 VALUES ('KVAnalyze','B'," + sqlQuoted(storePath) +
                                    ",'本日の印別成績',?,' ')");
  for (const std::string& column : markRateColumns()) {
    insert.bind(1, column);
    insert.step();
    insert.reset();
  }
}

std::string runSummary(const MarkRunResult& r) {
  std::string text = r.table + "を作成しました（" + std::to_string(r.written) + "頭）";
  const long skipped = r.skippedNoBaseOdds + r.skippedIncompleteJockey;
  if (skipped == 0) return text;
  text += "。作成しなかった馬 " + std::to_string(skipped) +
          "頭（基準オッズが無いか0.1: " + std::to_string(r.skippedNoBaseOdds) +
          "頭、騎手期待連対率・3着内率が無い: " + std::to_string(r.skippedIncompleteJockey) + "頭）競走成績キー: ";
  for (std::size_t i = 0; i < r.skippedResultKeys.size(); ++i) text += (i ? "," : "") + r.skippedResultKeys[i];
  if (static_cast<std::size_t>(skipped) > r.skippedResultKeys.size()) text += " …";
  return text;
}

}  // namespace

MarkRunResult subMarkBunseki(AnalyzerState& state, Ui& ui, bool today) {
  MarkRunResult result;
  result.table = today ? kTodayMarkTable : kPastMarkTable;
  const std::string& table = result.table;
  try {
    ui.progressLabel(table + "作成中です");
    ui.progressShow();
    ui.doEvents();
  } catch (const KvError& e) {
    errorLogger().error(e, kProcedure);
  }

  db::Connection* db = state.dbMain.get();
  try {
    if (!db) throw KvError(err::kObjectNotSet, err::kObjectNotSetText);
    // Built before anything is changed: a catalog without an input item
    // leaves the table of an earlier run in place.
    const std::string query = markRunnerQuery(state.catalog, today);

    // The rows go into a work table that replaces the table only when it is
    // complete, so a failed run leaves the earlier table as it was. Building
    // apart from the drop also keeps the build fast: pages freed by an
    // earlier transaction are reused without being journaled, pages freed in
    // the same transaction would be copied to the journal first.
    const std::string work = table + "_作成中";
    FastDelete fastDelete(*db);
    if (db->tableExists(work)) db->Execute("drop TABLE " + work);  // left by a run that did not end
    db::Transaction build(*db);
    db->Execute(markCreateStatement(work));
    ui.progressLabel(table + "作成中です");
    ui.doEvents();
    long written = 0;
    {
      MarkTableWriter writer(*db, work);
      db::Statement runners = db->prepare(query);
      MarkRunnerRow runner;
      MarkValues values;
      long read = 0;
      while (runners.step()) {
        if (++read % kRowsBetweenEvents == 0) ui.doEvents();
        runner.read(runners.handle());
        const MarkSkip skip = computeMarkValues(runner.inputs, values);
        if (skip == MarkSkip::None) {
          writer.add(runner, values);
          continue;
        }
        (skip == MarkSkip::NoBaseOdds ? result.skippedNoBaseOdds : result.skippedIncompleteJockey) += 1;
        if (result.skippedResultKeys.size() < kMaxNamedSkips) result.skippedResultKeys.push_back(runner.resultKey);
      }
      // The standings are filled race by race as the rows are written.
      ui.progressLabel("「総合勝率順位」作成中です");
      ui.doEvents();
      writer.finish();
      written = writer.rowsWritten();
    }
    build.commit();

    db::Transaction replace(*db);
    if (db->tableExists(table)) db->Execute("drop TABLE " + table);
    db->Execute("ALTER TABLE " + work + " RENAME TO " + table);
    if (today) {
      ui.progressLabel("「Sアドイン項目管理」登録中です");
      ui.doEvents();
      registerTodayColumns(*db, state.catalog.strDBName);
    }
    replace.commit();
    result.written = written;
    result.ok = true;
  } catch (const KvError& e) {
    errorLogger().error(e, kProcedure);
  }
  ui.progressHide();
  if (result.ok) {
    result.logText = runSummary(result);
    errorLogger().notice(result.logText, kProcedure);
  }
  return result;
}

MarkRunResult mnuMarkSeiseki(AnalyzerState& state, Ui& ui) { return subMarkBunseki(state, ui, true); }

std::optional<MarkRunResult> mnuMarkSeisekiOld(AnalyzerState& state, Ui& ui) {
  const MsgAnswer answer =
      ui.msgBox({"過去の印別成績を全作成します。よろしいですか？", MsgButtons::YesNo, MsgIcon::Question, {}, false});
  if (answer != MsgAnswer::Yes) return std::nullopt;
  return subMarkBunseki(state, ui, false);
}

}  // namespace kv::analyzer::marks
