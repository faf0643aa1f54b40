/*
 * Serves the current row of a prepared statement cell by cell, either straight from SQLite or from
 * a copied row set with showCopied. The constructor finds each field's column once by alias; reads
 * by field then pass through that index to the readers by column. Those consult copied_ at each
 * call, so callers need not know which source is showing. Nothing here steps the statement: the
 * answers change when the caller moves it or swaps the copy.
 */
#include "analyzer/core/engine/runner_row.h"

#include <charconv>
#include <cstdint>

#include "common/errors.h"
#include "common/db/db_errors.h"

namespace kv::analyzer {
namespace {

// Indexed by RunnerField, so the order must be that of the enum: Finish is entry 21 and must meet
// 着順.
constexpr std::array<const char*, static_cast<std::size_t>(RunnerField::Count)> kAliases = {
    "レースキー", "開催日",     "競走成績キー", "馬番",       "馬名",       "単勝馬番１", "単勝馬番２", "単勝馬番３",
    "単勝払戻１", "単勝払戻２", "単勝払戻３",   "複勝馬番１", "複勝馬番２", "複勝馬番３", "複勝馬番４", "複勝馬番５",
    "複勝払戻１", "複勝払戻２", "複勝払戻３",   "複勝払戻４", "複勝払戻５", "着順",       "異常区分",   "確定単勝オッズ"};

}  // namespace

const char* runnerFieldAlias(RunnerField field) { return kAliases[static_cast<std::size_t>(field)]; }

RunnerRow::RunnerRow(const db::Statement& statement, RunnerColumns required)
    : stmt_(statement.handle()), columns_(stmt_, 0) {
  for (std::size_t f = 0; f < kAliases.size(); ++f) {
    indexes_[f] = columns_.find(kAliases[f]);
    // A pair-bet statement may lack the odds; the index then stays negative, which numberAt turns
    // into "no number".
    const bool optional = required == RunnerColumns::PairBet && f == static_cast<std::size_t>(RunnerField::WinOdds);
    if (indexes_[f] < 0 && !optional)
      throw SqlError(err::kFieldNotFound, std::string("このコレクションには項目がありません。(") + kAliases[f] + ")", statement.sql(), 0);
  }
}

std::string_view RunnerRow::text(RunnerField field) const { return textAt(index(field)); }

std::string_view RunnerRow::textAt(int column) const {
  if (copied_) {
    const CopiedCell& c = cell(column);
    if (c.type != SQLITE_INTEGER && c.type != SQLITE_FLOAT) return c.text;
    if (numberTexts_.size() <= static_cast<std::size_t>(column)) numberTexts_.resize(static_cast<std::size_t>(column) + 1);
    std::string& text = numberTexts_[static_cast<std::size_t>(column)];
    if (c.type == SQLITE_FLOAT) {
      text = realText(c.real);
    } else {  // the statement spells a whole number in decimal, as to_chars does
      char digits[24];
      text.assign(digits, std::to_chars(digits, digits + sizeof digits, c.integer).ptr);
    }
    return text;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  if (!text) return {};
  // The length is asked for after the text, because fetching the text may convert the cell and so
  // change its byte count.
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

bool RunnerRow::isNull(RunnerField field) const { return columnType(index(field)) == SQLITE_NULL; }

std::optional<double> RunnerRow::number(RunnerField field) const { return numberAt(index(field)); }

std::optional<double> RunnerRow::numberAt(int column) const {
  if (column < 0) return std::nullopt;
  switch (columnType(column)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return static_cast<double>(integerAt(column));
    case SQLITE_FLOAT: return storedReal(column);
    default: return db::toNumber(db::Value(std::string(textAt(column))));
  }
}

double RunnerRow::storedReal(int column) const {
  const double value = realAt(column);
  return columns_.type(column) == db::FieldType::Single ? db::singlePrecision(value) : value;
}

std::int64_t RunnerRow::copiedInteger(const CopiedCell& cell) {
  switch (cell.type) {
    case SQLITE_INTEGER: return cell.integer;
    case SQLITE_NULL: return 0;
    case SQLITE_FLOAT: {
      // As a double this literal rounds to 2^63. Casting a real outside the 64-bit range is
      // undefined, so such values are clamped first; -2.9 passes both tests and becomes -2.
      constexpr double kLimit = 9223372036854775807.0;
      if (!(cell.real > -kLimit)) return INT64_MIN;
      if (!(cell.real < kLimit)) return INT64_MAX;
      return static_cast<std::int64_t>(cell.real);
    }
    default: {
      std::string_view text = cell.text;
      while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) text.remove_prefix(1);
      // from_chars accepts neither leading blanks nor a plus sign, so both are removed first: "
      // +12ab" gives 12, and "abc" leaves the initial 0.
      if (!text.empty() && text.front() == '+') text.remove_prefix(1);
      std::int64_t value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      // On overflow from_chars leaves value untouched, so the sign picks the limit.
      if (error == std::errc::result_out_of_range) return !text.empty() && text.front() == '-' ? INT64_MIN : INT64_MAX;
      return value;
    }
  }
}

db::Value RunnerRow::value(int column) const {
  if (!copied_) return columns_.read(stmt_, column);
  switch (columnType(column)) {
    case SQLITE_NULL: return db::Null{};
    case SQLITE_INTEGER: return integerAt(column);
    case SQLITE_FLOAT: return storedReal(column);
    default: return std::string(textAt(column));
  }
}

}  // namespace kv::analyzer
