/*
 * Holds one race of runners back until it is complete, because a standing depends on the rates of
 * the whole race. add() copies each runner into race_ and calls writeRace() when the race key
 * changes; writeRace() ranks the buffered runners and inserts their rows. finish() has to follow
 * the last add(), since no later key change would write the final race.
 */
#include "analyzer/core/marks/mark_table_writer.h"

#include "analyzer/core/marks/single_decimal.h"

namespace kv::analyzer::marks {
namespace {

std::string insertStatement(const std::string& table) {
  std::string sql = "INSERT INTO " + table + " VALUES (?";
  // One placeholder is already in the text, so counting starts at 1: 4 texts + 50 rates + 10
  // standings give 64. No columns are named, so the bind order in writeRace() must match the
  // table's column order.
  for (int i = 1; i < 4 + kRateColumnCount + kStandingColumnCount; ++i) sql += ",?";
  return sql + ")";
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the string must stay unchanged
// until the row has been stepped.
void bindText(sqlite3_stmt* s, int index, const std::string& text) {
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

MarkTableWriter::MarkTableWriter(db::Connection& db, const std::string& table)
    : insert_(db.prepare(insertStatement(table))) {}

void MarkTableWriter::add(const MarkRunnerRow& runner, const MarkValues& values) {
  if (raceSize_ > 0 && runner.raceKey != race_.front().raceKey) writeRace();
  if (raceSize_ == race_.size()) race_.emplace_back();
  Pending& row = race_[raceSize_++];
  row.raceKey.assign(runner.raceKey);
  row.horseNumber.assign(runner.horseNumber);
  row.resultKey.assign(runner.resultKey);
  row.horseName.assign(runner.horseName);
  row.values = values;
}

void MarkTableWriter::finish() {
  if (raceSize_ > 0) writeRace();
}

void MarkTableWriter::writeRace() {
  valuePointers_.resize(raceSize_);
  standings_.resize(raceSize_);
  // Taken anew for each race, because growing race_ in add() may have moved its elements.
  for (std::size_t i = 0; i < raceSize_; ++i) valuePointers_[i] = &race_[i].values;
  ranker_.rank(valuePointers_, standings_);

  sqlite3_stmt* s = insert_.handle();
  for (std::size_t i = 0; i < raceSize_; ++i) {
    const Pending& row = race_[i];
    int p = 1;
    bindText(s, p++, row.raceKey);
    bindText(s, p++, row.horseNumber);
    bindText(s, p++, row.resultKey);
    bindText(s, p++, row.horseName);
    for (int c = 0; c < kRateColumnCount; ++c, ++p) {
      const auto at = static_cast<std::size_t>(c);
      if (row.values.isNull[at])
        sqlite3_bind_null(s, p);
      else
        sqlite3_bind_double(s, p, singleDecimal(row.values.value[at]));
    }
    for (const std::int32_t standing : standings_[i]) sqlite3_bind_int(s, p++, standing);
    insert_.step();  // throws SqlError (for example a duplicate race key and horse number)
    // SQLite refuses new bindings on a stepped statement until it is reset.
    sqlite3_reset(s);
    ++rowsWritten_;
  }
  // The entries stay in place so that their string buffers serve the next race.
  raceSize_ = 0;
}

}  // namespace kv::analyzer::marks
