/*
 * Rebuilds today's table of one aggregated favorite, or of each registered one, by labelling
 * today's runners and looking the labels up in the favorite's statistics table. readKeys must come
 * before run, since the keys it collects decide the look-up, the runner query and the labelers.
 * The work is cut into steps that log a KvError and return false, and run decides which failures
 * end the build.
 */
#include "analyzer/core/syukei/syukei_today.h"

#include <functional>
#include <vector>

#include "analyzer/core/conditions/key_sql.h"
#include "analyzer/core/engine/range_name.h"
#include "analyzer/core/syukei/syukei_name.h"
#include "analyzer/core/syukei/syukei_tables.h"
#include "common/catalog/renaming.h"
#include "common/db/access_layer.h"
#include "common/db/sql_literal.h"
#include "common/db/transaction.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/db/db_errors.h"

namespace kv::analyzer::syukei {
namespace {

constexpr const char* kProcedure = "subSyukeiFavorite2";

// One filled key slot. isTextColumn holds its real value only after readStatisticsColumns, so
// labels must not be bound earlier.
struct Key {
  std::string name;   // the key slot's text: item name with its run prefix
  std::string range;  // its range text ("" = the catalog item's default)
  bool isTextColumn = false;
};

// One build; every failing step is reported and closes the progress window.
class TodayBuild {
 public:
  // state.dbMain is dereferenced here, so the caller tests it first. state and ui are kept as
  // references and must outlive the build.
  TodayBuild(AnalyzerState& state, Ui& ui, std::string name)
      : state_(state), ui_(ui), db_(*state.dbMain), name_(std::move(name)) {}

  // Only KvError becomes a log entry and false; other exceptions pass through to the caller.
  bool step(const std::function<void()>& work) {
    try {
      work();
      return true;
    } catch (const KvError& e) {
      ui_.progressHide();
      errorLogger().error(e, kProcedure);
      return false;
    }
  }

  // The key slots of the favorite's row, compacted in slot order; false when
  // the name has no row.
  bool readKeys(bool& found) {
    return step([&] {
      found = false;
      // A missing table counts as a name without a row: the step succeeds with found false, and
      // the caller shows its message.
      if (!db_.tableExists(kSyukeiTable)) return;
      // The form of the name is checked only later, in run, so here it enters the statement as a
      // quoted literal.
      db::RecordsetPtr row =
          db::TBOpr(db_, std::string("select * from ") + kSyukeiTable + " where 名称 = " + sqlQuoted(name_));
      if (!row) throw KvError(err::kSqlError, std::string(kSyukeiTable) + "を開けませんでした");
      if (row->eof()) return;
      found = true;
      for (int i = 1; i <= 20; ++i) {
        // Empty slots are skipped but the range is read from the same slot: with slots 1 and 3
        // filled, keys_[1] holds 集計KEY3 and 集計RANGE3.
        std::string key = trimBlanks(row->text(keyColumn(i)));
        if (!key.empty()) keys_.push_back({std::move(key), trimBlanks(row->text(rangeColumn(i))), false});
      }
      row->Close();
    });
  }

  void run(SyukeiTodayResult& result) {
    ui_.progressLabel(kTodayPrefix + name_ + "作成中です");
    ui_.progressShow();
    ui_.doEvents();
    // The statements below contain the name without quotes, so a name of the wrong form has to end
    // the build before the first of them.
    if (!step([&] {
          if (auto problem = syukeiNameFormProblem(name_)) throw KvError(err::kInvalidCall, *problem);
        }))
      return;
    // The transaction sits in an optional because beginning it can fail; the build then goes on
    // without one and the commit is skipped.
    std::optional<db::Transaction> transaction;
    step([&] { transaction.emplace(db_); });
    step([&] { db_.Execute("DELETE FROM " + kTodayPrefix + name_); });
    // The && chain stops at the first failure, so walkRunners starts only with column types known,
    // both statements prepared and the runners open.
    if (step([&] { readStatisticsColumns(); }) && step([&] { prepareLookup(); }) && step([&] { openRunners(); }))
      walkRunners(result);
    // What was written stays, also after a failed step.
    if (transaction) step([&] { transaction->commit(); });
    ui_.progressHide();
  }

 private:
  // Whether each key's column of the statistics table holds text.
  void readStatisticsColumns() {
    db::RecordsetPtr statistics = db::TBOpr(db_, "SELECT * FROM " + name_);
    if (!statistics) throw KvError(err::kSqlError, name_ + "を開けませんでした");
    for (Key& key : keys_) {
      // The type is taken from the statistics table, not from the runner query, because the
      // look-up compares against the columns of that table.
      const int field = statistics->fieldIndex(key.name);
      if (field < 0) throw KvError(err::kFieldNotFound, name_ + "に集計キー「" + key.name + "」の列がありません");
      const db::FieldType type = statistics->fieldType(field);
      key.isTextColumn = type == db::FieldType::Text || type == db::FieldType::Memo;
    }
    statistics->Close();
    // Without keys prepareLookup would build a statement that ends in a bare WHERE.
    if (keys_.empty()) throw KvError(err::kInvalidCall, name_ + "には集計キーがありません");
  }

  // The group look-up and today's insert, each prepared once for all runners.
  void prepareLookup() {
    std::string columns;
    for (const char* column : kStatisticsColumns) columns += (columns.empty() ? "" : ",") + std::string(column);
    std::string where;
    // Two keys give two "= ?" terms joined by AND. Their order is that of keys_, which walkRunners
    // relies on when it binds by position.
    for (const Key& key : keys_) where += (where.empty() ? "" : " AND ") + sqlName(key.name) + " = ?";
    lookup_ = db_.prepare("SELECT " + columns + " FROM " + name_ + " WHERE " + where);
    // One "?" plus thirteen ",?" make 14 placeholders: four identifying columns and ten
    // statistics.
    std::string values = "?";
    for (int i = 1; i < 4 + static_cast<int>(kStatisticsColumns.size()); ++i) values += ",?";
    insert_ = db_.prepare("INSERT INTO " + kTodayPrefix + name_ + " VALUES (" + values + ")");
  }

  void openRunners() {
    // subKeySql takes its keys from a window model, so a scratch one carries the names. The key
    // columns must end up in select under key.name, since walkRunners finds them by that name.
    AnalysisWindowModel slots;  // the keys in place of a window's key slots
    for (std::size_t j = 0; j < keys_.size(); ++j) slots.txtKomoku[j] = keys_[j].name;
    std::string select = std::string("SELECT ") + "D番組データ.レースキー AS レースキー, " +
                         "D競走馬データ.競走成績キー AS 競走成績キー," + "D競走馬データ.馬番 AS 馬番," +
                         "D競走馬データ.馬名 AS 馬名";
    std::string unusedOrderBy;
    subKeySql(state_.catalog, slots, unusedOrderBy, select);
    std::string from =
        std::string("D番組データ ") + "INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー ";
    const Catalog& catalog = state_.catalog;
    // The join entries are read from index 1. The size test ends the loop when intJoinCount is
    // larger than the lists.
    for (int j = 1; j <= catalog.intJoinCount; ++j) {
      const auto entry = static_cast<std::size_t>(j);
      if (entry >= catalog.strJoinTable.size() || entry >= catalog.strJoinLink.size()) break;
      from = funJoinAdd(from, select, "", catalog.strJoinTable[entry], catalog.strJoinLink[entry]);
    }
    runners_ = db::TBOpr(db_, funDataToThis(catalog, select + " FROM " + from));
    if (!runners_) throw KvError(err::kSqlError, "本日の出走馬を読めませんでした");
  }

  void walkRunners(SyukeiTodayResult& result) {
    // Set before the loop, so a card without runners still counts as built.
    result.built = true;
    db::Recordset& r = *runners_;
    const int raceKey = r.fieldIndex("レースキー"), number = r.fieldIndex("馬番"),
              resultKey = r.fieldIndex("競走成績キー"), horseName = r.fieldIndex("馬名");
    std::vector<int> keyFields;
    std::vector<RangeLabeler> labelers;
    // keyFields and labelers are filled in step with keys_, so index j means the same key in all
    // three.
    for (const Key& key : keys_) {
      keyFields.push_back(r.fieldIndex(key.name));
      labelers.emplace_back(state_, key.name, key.range, false);
    }
    for (; !r.eof(); r.MoveNext()) {
      ++result.runners;
      bool matched = false;
      const bool written = step([&] {
        for (std::size_t j = 0; j < keys_.size(); ++j) {
          const std::string label = labelers[j].label(r.field(keyFields[j]));
          // A numeric key column compares numbers; a label that is no number
          // (an empty one, for example) is compared as the text it is.
          const std::optional<double> numeric = keys_[j].isTextColumn ? std::nullopt : db::toNumber(db::Value(label));
          // Parameters count from 1, so key j goes to j + 1. In a numeric column the label "1200"
          // is bound as the number 1200, in a text column as text.
          lookup_.bind(static_cast<int>(j + 1), numeric ? db::Value(*numeric) : db::Value(label));
        }
        // A single step fetches at most one group; further matching rows are not read.
        matched = lookup_.step();
        insert_.bind(1, db::Value(toText(r.field(raceKey))));
        insert_.bind(2, db::Value(toText(r.field(number))));
        insert_.bind(3, db::Value(toText(r.field(resultKey))));
        insert_.bind(4, db::Value(toText(r.field(horseName))));
        // Result column c counts from 0 and follows the four identifying parameters: c = 0 goes to
        // 5, c = 9 to 14.
        for (int c = 0; c < static_cast<int>(kStatisticsColumns.size()); ++c)
          insert_.bind(5 + c, matched ? lookup_.column(c) : db::Value(std::int64_t{0}));
        // The look-up is reset only after its columns have been copied into the insert, and before
        // the next runner binds new labels.
        lookup_.reset();
        insert_.step();
        insert_.reset();
      });
      // An exception may have skipped the reset inside the step, so the look-up is reset here
      // before the next runner uses it.
      if (!written) {
        lookup_.reset();
        ++result.failed;
      } else {
        ++(matched ? result.matched : result.unmatched);
      }
    }
    runners_->Close();
  }

  AnalyzerState& state_;
  Ui& ui_;
  db::Connection& db_;
  std::string name_;
  std::vector<Key> keys_;
  db::Statement lookup_, insert_;
  db::RecordsetPtr runners_;
};

}  // namespace

// Each early return leaves built false, which is what subSyukeiFavorite goes by when it counts.
SyukeiTodayResult subSyukeiFavorite2(AnalyzerState& state, const std::string& strFavoName, Ui& ui) {
  SyukeiTodayResult result;
  if (!state.dbMain) {
    errorLogger().error(KvError(err::kObjectNotSet, err::kObjectNotSetText), kProcedure);
    return result;
  }
  TodayBuild build(state, ui, strFavoName);
  bool found = false;
  // A failed read has been logged by step already, so only a name without a row gets a message.
  if (!build.readKeys(found)) return result;
  if (!found) {
    ui.message("集計お気に入りが登録されていません");
    return result;
  }
  build.run(result);
  return result;
}

int subSyukeiFavorite(AnalyzerState& state, Ui& ui) {
  std::vector<std::string> names;
  try {
    requireDbMain(state);
    if (!state.dbMain->tableExists(kSyukeiTable)) return 0;
    db::RecordsetPtr rows = db::TBOpr(*state.dbMain, std::string("select * from ") + kSyukeiTable);
    if (!rows) return 0;
    // The names are gathered and the recordset closed before the first build starts writing. If
    // reading fails midway, the names gathered until then are still built.
    for (; !rows->eof(); rows->MoveNext()) names.push_back(trimBlanks(rows->text("名称")));
    rows->Close();
  } catch (const KvError& e) {
    errorLogger().error(e, "subSyukeiFavorite");
  }
  int built = 0;
  for (const std::string& name : names)
    if (subSyukeiFavorite2(state, name, ui).built) ++built;
  return built;
}

}  // namespace kv::analyzer::syukei
