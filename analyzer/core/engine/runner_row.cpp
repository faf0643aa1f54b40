#include "analyzer/core/engine/runner_row.h"

#include "common/errors.h"
#include "common/db/db_errors.h"

namespace kv::analyzer {
namespace {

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
    const bool optional = required == RunnerColumns::PairBet && f == static_cast<std::size_t>(RunnerField::WinOdds);
    if (indexes_[f] < 0 && !optional)
      throw SqlError(err::kFieldNotFound, std::string("このコレクションには項目がありません。(") + kAliases[f] + ")", statement.sql(), 0);
  }
}

std::string_view RunnerRow::text(RunnerField field) const { return textAt(index(field)); }

std::string_view RunnerRow::textAt(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  if (!text) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

bool RunnerRow::isNull(RunnerField field) const { return sqlite3_column_type(stmt_, index(field)) == SQLITE_NULL; }

std::optional<double> RunnerRow::number(RunnerField field) const { return numberAt(index(field)); }

std::optional<double> RunnerRow::numberAt(int column) const {
  if (column < 0) return std::nullopt;
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(stmt_, column);
      return columns_.type(column) == db::FieldType::Single ? db::singlePrecision(value) : value;
    }
    default: return db::toNumber(db::Value(std::string(textAt(column))));
  }
}

}  // namespace kv::analyzer
