/*
 * Builds the SELECT over all runners and copies its rows into MarkRunnerRow. Columns are read by
 * position, not by name, so the select list, the Column values, kMarkInputItems and the order of
 * reads in MarkRunnerRow::read() must agree. A value moved in one of them alone would land in the
 * wrong input without an error.
 */
#include "analyzer/core/marks/mark_runner_query.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/catalog/renaming.h"
#include "common/errors.h"

namespace kv::analyzer::marks {
namespace {

enum Column : int {
  kRaceKey = 0,
  kDate = 1,
  kResultKey = 2,
  kHorseNumber = 3,
  kHorseName = 4,
  kFirstItem = 5,
};

// The text is fetched before its byte count, because fetching may convert the value and change its
// length. Null leaves an empty string.
void readText(sqlite3_stmt* s, int column, std::string& out) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  if (text)
    out.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
  else
    out.clear();
}

std::optional<float> readNumber(sqlite3_stmt* s, int column) {
  switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return static_cast<float>(sqlite3_column_double(s, column));
    case SQLITE_NULL:
      return std::nullopt;
    default: {
      // A number kept as text: read when the whole text is a number.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
      if (!text || !*text) return std::nullopt;
      char* end = nullptr;
      const double value = std::strtod(text, &end);
      while (end && *end == ' ') ++end;
      // Trailing blanks have been skipped, so "12.5 " gives 12.5, while "12a" stops at the "a" and
      // gives nothing.
      if (!end || *end != '\0') return std::nullopt;
      return static_cast<float>(value);
    }
  }
}

// A mark as the text its value reads as: a whole number without decimals.
void readMark(sqlite3_stmt* s, int column, MarkText& mark) {
  const int type = sqlite3_column_type(s, column);
  mark.isNull = type == SQLITE_NULL;
  if (mark.isNull) {
    mark.text.clear();
    return;
  }
  if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
    readText(s, column, mark.text);
    return;
  }
  // Large enough for the longest shortest-form double (24 characters) and for any long long.
  char digits[32];
  const double value = sqlite3_column_double(s, column);
  std::to_chars_result written;
  // A mark stored as 1.0 must read "1" to match the comparisons in markCategory(); 2.5 stays
  // "2.5". The 1e15 limit keeps the cast to long long in range.
  if (type == SQLITE_INTEGER || (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15))
    written = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value));
  else
    written = std::to_chars(digits, digits + sizeof digits, value);
  mark.text.assign(digits, written.ptr);
}

}  // namespace

std::string markRunnerQuery(const Catalog& catalog, bool today) {
  std::string select = std::string("SELECT ") + "D番組データ.レースキー AS レースキー, " +
                       "D番組データ.年月日 AS 開催日, " + "D競走馬データ.競走成績キー AS 競走成績キー," +
                       "D競走馬データ.馬番 AS 馬番," + "D競走馬データ.馬名 AS 馬名";
  for (const char* item : kMarkInputItems) {
    const auto index = catalog.itemIndex(item);
    // Checked before the index is used, so an item the catalog lacks ends in an error that names
    // it rather than in a broken statement.
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= catalog.strKey.size())
      throw KvError(err::kInvalidCall, std::string("印別成績の入力項目「") + item + "」が項目ファイルにありません");
    select += "," + catalog.strKey[static_cast<std::size_t>(*index)] + " AS " + item;
  }
  std::string from =
      std::string("D番組データ ") + "INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー ";
  // Join entries count from 1. Each pass takes the FROM text of the pass before, so joins build up
  // in catalog order, and the loop ends early if either list is shorter than the count.
  for (int j = 1; j <= catalog.intJoinCount; ++j) {
    const auto entry = static_cast<std::size_t>(j);
    if (entry >= catalog.strJoinTable.size() || entry >= catalog.strJoinLink.size()) break;
    from = funJoinAdd(from, select, "", catalog.strJoinTable[entry], catalog.strJoinLink[entry]);
  }
  // The order keeps the runners of a race together, which the caller needs to fill the standings
  // race by race.
  std::string query = select + " FROM " + from + " ORDER BY " + "D競走馬データ.レースキー,D競走馬データ.馬番";
  // Renaming comes last so that it covers the select list, the joins and the ordering alike.
  return today ? funDataToThis(catalog, query) : query;
}

// The statement must stand on a row. Every field is overwritten, Null included, so nothing of the
// previous runner remains, and the copies outlive the next step.
void MarkRunnerRow::read(sqlite3_stmt* s) {
  readText(s, kRaceKey, raceKey);
  readText(s, kResultKey, resultKey);
  readText(s, kHorseNumber, horseNumber);
  readText(s, kHorseName, horseName);
  // c advances by one per read, so these lines must follow kMarkInputItems item for item, with
  // readMark() for the marks and readNumber() for the figures.
  int c = kFirstItem;
  inputs.基準オッズ = readNumber(s, c++);
  readMark(s, c++, inputs.QPT印);
  inputs.QPT最大差 = readNumber(s, c++);
  readMark(s, c++, inputs.情報印);
  inputs.情報指数 = readNumber(s, c++);
  readMark(s, c++, inputs.ゴール順位);
  inputs.ゴール差 = readNumber(s, c++);
  inputs.騎手期待単勝率 = readNumber(s, c++);
  inputs.騎手期待連対率 = readNumber(s, c++);
  inputs.騎手期待3着内率 = readNumber(s, c++);
  readMark(s, c++, inputs.直前オッズ印);
  inputs.直前オッズ指数 = readNumber(s, c++);
  readMark(s, c++, inputs.直前パドック印);
  inputs.直前パドック指数 = readNumber(s, c++);
}

}  // namespace kv::analyzer::marks
