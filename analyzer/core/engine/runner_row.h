#pragma once
// The current row of a single-horse analysis statement, read in place from
// the prepared statement (no copies), with the columns the engine reads
// found once by their aliases. A scan split over two connections shows the
// other connection's rows through the same object, from their copies.

#include <sqlite3.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/core/engine/copied_rows.h"
#include "common/db/record_columns.h"
#include "common/db/statement.h"
#include "common/db/value.h"

namespace kv::analyzer {

enum class RunnerField {
  RaceKey, Date, ResultKey, HorseNumber, HorseName,
  WinNumber1, WinNumber2, WinNumber3, WinPayout1, WinPayout2, WinPayout3,
  PlaceNumber1, PlaceNumber2, PlaceNumber3, PlaceNumber4, PlaceNumber5,
  PlacePayout1, PlacePayout2, PlacePayout3, PlacePayout4, PlacePayout5,
  Finish, Anomaly, WinOdds,
  Count
};

// The alias each field is read under (レースキー, 開催日, 単勝馬番１ …).
const char* runnerFieldAlias(RunnerField field);

// The fields a statement must hold: all of them, or all but 確定単勝オッズ
// (the pair-bet statements carry no odds; number(WinOdds) then gives nothing).
enum class RunnerColumns { SingleHorse, PairBet };

class RunnerRow {
 public:
  // Finds the fields in the statement's result columns; throws SqlError 3265
  // naming the first alias that is missing. The statement must outlive the row.
  explicit RunnerRow(const db::Statement& statement, RunnerColumns required = RunnerColumns::SingleHorse);

  // Text of a field on the current row; "" for Null. Valid until the next step.
  std::string_view text(RunnerField field) const;
  bool isNull(RunnerField field) const;
  // Number of a field: nothing for Null or a text that is no number.
  std::optional<double> number(RunnerField field) const;

  // The result column of a field (0-based).
  int column(RunnerField field) const { return index(field); }
  // From now on the current row is `cells` (a copied row of a statement
  // with the same columns, kept alive by the caller); nothing: the
  // statement's own current row again.
  void showCopied(const std::vector<CopiedCell>* cells) { copied_ = cells; }
  // From now on the current row is that of `statement`, whose columns are
  // those of the statement the row was made for.
  void showStatement(const db::Statement& statement) {
    stmt_ = statement.handle();
    copied_ = nullptr;
  }

  // A column of the current row: its storage class (SQLITE_TEXT …), its
  // text ("" for Null; valid until the next step) and its number (nothing
  // for Null or a text that is no number; SINGLE columns at single precision).
  int columnType(int column) const {
    return copied_ ? cell(column).type : sqlite3_column_type(stmt_, column);
  }
  std::string_view textAt(int column) const;
  std::optional<double> numberAt(int column) const;
  // A column as a whole number, converted as the statement converts it
  // (reals cut toward zero, texts by their leading digits, Null 0).
  std::int64_t integerAt(int column) const {
    return copied_ ? copiedInteger(cell(column)) : sqlite3_column_int64(stmt_, column);
  }
  // The value of an SQLITE_FLOAT column.
  double realAt(int column) const { return copied_ ? cell(column).real : sqlite3_column_double(stmt_, column); }

  // Any result column by name (ASCII case ignored): -1 when there is none.
  int columnIndex(const std::string& name) const { return columns_.find(name); }
  // A column's value as a record set field gives it (SINGLE columns at single precision).
  db::Value value(int column) const;

 private:
  int index(RunnerField field) const { return indexes_[static_cast<std::size_t>(field)]; }
  const CopiedCell& cell(int column) const { return (*copied_)[static_cast<std::size_t>(column)]; }
  // An SQLITE_FLOAT column as a record set gives it (SINGLE at single precision).
  double storedReal(int column) const;
  static std::int64_t copiedInteger(const CopiedCell& cell);

  sqlite3_stmt* stmt_;
  const std::vector<CopiedCell>* copied_ = nullptr;
  // Texts of copied numbers, made when asked for (one per column, so that
  // each stays valid until the next row).
  mutable std::vector<std::string> numberTexts_;
  db::RecordColumns columns_;
  std::array<int, static_cast<std::size_t>(RunnerField::Count)> indexes_{};
};

}  // namespace kv::analyzer
