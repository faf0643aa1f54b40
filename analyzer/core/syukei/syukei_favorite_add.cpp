/*
 * Turns the result grid of an analysis window into an aggregated favorite in dbMain. The menu
 * command checks the grid, and subSyukeiFavoAdd then asks for a name, has it checked and writes
 * the statistics table, the key row, today's table and the add-in registration in that order. The
 * work runs through step, which turns a KvError into false, so one flag gathers the outcome while
 * later parts still run. The name check must come before the writes, because the name goes into
 * the SQL unquoted as a table name.
 */
#include "analyzer/core/syukei/syukei_favorite_add.h"

#include <functional>

#include "analyzer/core/syukei/syukei_name.h"
#include "analyzer/core/syukei/syukei_tables.h"
#include "common/db/access_layer.h"
#include "common/db/sql_literal.h"
#include "common/db/transaction.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer::syukei {
namespace {

constexpr const char* kProcedure = "subSyukeiFavoAdd";

// Runs one step; a failure is reported and the next step goes on.
bool step(const std::function<void()>& work) {
  // Only KvError is caught here; any other exception passes on to the caller.
  try {
    work();
    return true;
  } catch (const KvError& e) {
    errorLogger().error(e, kProcedure);
    return false;
  }
}

// Row 1 alone decides the type: an integer cell there gives the quoted title followed by LONG,
// whatever the later rows hold.
std::string columnDefinition(const Grid& result, long col) {
  const std::string name = sqlName(result.title(col));
  switch (result.cellKind(col, 1)) {
    case CellKind::Decimal:
      return name + " SINGLE";
    case CellKind::Integer:
      return name + " LONG";
    default:
      return name + " CHAR(50)";
  }
}

// The statistics table: dropped, created from the result grid's titles and
// row-1 cell kinds, and filled with the texts the cells show (numbers
// included, as texts; the columns' types make numbers of them).
bool writeStatisticsTable(db::Connection& db, const std::string& name, const Grid& result) {
  // The result of the drop is not kept. If the old table survives, the CREATE TABLE below fails on
  // the existing name and the function returns false.
  if (db.tableExists(name)) step([&] { db.Execute("drop TABLE " + name); });
  std::string columns;
  // The column list is built inside the step, so a KvError raised by a title is reported like one
  // from the CREATE TABLE.
  bool ok = step([&] {
    for (long c = 1; c <= result.columnCount(); ++c)
      columns += (columns.empty() ? "" : ",") + columnDefinition(result, c);
    db.Execute("CREATE TABLE " + name + " (" + columns + ")");
  });
  if (!ok) return false;
  std::string placeholders;
  // One placeholder per result column: three columns give "?,?,?".
  for (long c = 1; c <= result.columnCount(); ++c) placeholders += c == 1 ? "?" : ",?";
  db::Statement insert;
  if (!step([&] { insert = db.prepare("INSERT INTO " + name + " VALUES (" + placeholders + ")"); })) return false;
  for (long r = 1; r <= result.rowCount(); ++r) {
    ok &= step([&] {
      for (long c = 1; c <= result.columnCount(); ++c) insert.bind(static_cast<int>(c), result.text(c, r));
      insert.step();
      insert.reset();
    });
  }
  return ok;
}

// The 集計お気に入り row of the name, added or overwritten in place.
bool writeKeySlots(db::Connection& db, const std::string& name, const AnalysisWindowModel& window) {
  if (!db.tableExists(kSyukeiTable)) step([&] { db.Execute(syukeiCreateStatement()); });
  return step([&] {
    db::RecordsetPtr row =
        db::TBOpn(db, std::string("select * from ") + kSyukeiTable + " where 名称 = " + sqlQuoted(name));
    if (!row) throw KvError(err::kSqlError, std::string(kSyukeiTable) + "を開けませんでした");
    // No row under this name means a new one; otherwise the first row found is edited, so saving a
    // favorite again adds no second row.
    if (row->eof())
      row->AddNew();
    else
      row->Edit();
    row->setField("名称", name);
    // Column names count from 1 and the slot arrays from 0: keyColumn(1) takes txtKomoku[0].
    for (int i = 1; i <= kKeySlots; ++i) {
      row->setField(keyColumn(i), window.txtKomoku[static_cast<std::size_t>(i - 1)]);
      row->setField(rangeColumn(i), window.txtRange[static_cast<std::size_t>(i - 1)]);
    }
    row->Update();
    row->Close();
  });
}

// Deletes the table's earlier registrations first, so that creating the favorite again leaves no
// duplicates, then inserts one row per statistics column. Only the column name is bound; store
// path and table name are the same for each row and stand in the prepared text.
bool registerTodayTable(db::Connection& db, const std::string& name, const std::string& storePath) {
  const std::string table = kTodayPrefix + name;
  return step([&] {
    db.Execute(std::string("DELETE FROM ") + kAddInItemTable + " WHERE テーブル名 = " + sqlQuoted(table));
    db::Statement insert = db.prepare(std::string("INSERT INTO ") + kAddInItemTable + " VALUES ('KVAnalyze','B'," +
                                      sqlQuoted(storePath) + "," + sqlQuoted(table) + ",?,' ')");
    for (const char* column : kStatisticsColumns) {
      insert.bind(1, std::string(column));
      insert.step();
      insert.reset();
    }
  });
}

}  // namespace

// The column count is tested first, so title(1) is read only from a grid that has columns.
SyukeiAddResult mnuSyukeiFavoAdd(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui) {
  if (window.vaSpread2.columnCount() < 2) {
    ui.message("分析実行を行ってから追加して下さい", MsgIcon::None, {}, true);
    return {SyukeiAddOutcome::NoResult, {}};
  }
  if (window.vaSpread2.title(1) == "総件数") {
    ui.message("集計キーが指定されていないものは集計お気に入りに追加できません", MsgIcon::None, {}, true);
    return {SyukeiAddOutcome::NoKeys, {}};
  }
  return subSyukeiFavoAdd(state, window, ui);
}

SyukeiAddResult subSyukeiFavoAdd(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui) {
  SyukeiAddResult result;
  const std::optional<std::string> answer =
      ui.inputBox("集計お気に入り名称を入力してください", "集計お気に入り作成", window.Caption);
  // A cancelled box and an entry of nothing but blanks both end as the empty name, and the result
  // keeps its initial outcome, Cancelled.
  result.name = trimBlanks(answer.value_or(""));
  if (result.name.empty()) return result;
  const std::string& name = result.name;
  if (!state.dbMain) {
    errorLogger().error(KvError(err::kObjectNotSet, err::kObjectNotSetText), kProcedure);
    result.outcome = SyukeiAddOutcome::Failed;
    return result;
  }
  db::Connection& db = *state.dbMain;
  std::optional<std::string> problem;
  // The check reads the store and can itself fail. That gives Failed, while a name that was
  // checked and found unusable gives NameRefused below.
  if (!step([&] { problem = syukeiNameProblem(db, name); })) {
    result.outcome = SyukeiAddOutcome::Failed;
    return result;
  }
  if (problem) {
    ui.message(*problem, MsgIcon::Exclamation);
    result.outcome = SyukeiAddOutcome::NameRefused;
    return result;
  }

  ui.progressLabel(name + "作成中です");
  ui.progressShow();
  ui.doEvents();
  // Held in an optional so that it can be begun inside a step. If beginning fails, it stays empty,
  // ok becomes false, the writes are still tried and the commit is skipped.
  std::optional<db::Transaction> transaction;
  bool ok = step([&] { transaction.emplace(db); });
  // &= on bool does not short-circuit: the right side runs even when ok is already false.
  ok &= writeStatisticsTable(db, name, window.vaSpread2);

  ui.progressLabel("「集計お気に入り」テーブル作成中です");
  ui.doEvents();
  ok &= writeKeySlots(db, name, window);

  ui.progressLabel("「本日の" + name + "」テーブル作成中です");
  ui.doEvents();
  // An existing today's table keeps its rows until the next today's build.
  if (!db.tableExists(kTodayPrefix + name)) ok &= step([&] { db.Execute(todayCreateStatement(name)); });

  ui.progressLabel("「Sアドイン項目管理」登録中です");
  ui.doEvents();
  ok &= registerTodayTable(db, name, state.catalog.strDBName);

  // What was written stays, also after a failed step.
  if (transaction) ok &= step([&] { transaction->commit(); });
  window.SaveFlgSet(false);
  ui.progressHide();
  result.outcome = ok ? SyukeiAddOutcome::Created : SyukeiAddOutcome::Failed;
  return result;
}

}  // namespace kv::analyzer::syukei
