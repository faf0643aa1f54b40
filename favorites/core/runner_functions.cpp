#include "favorites/core/runner_functions.h"

#include <optional>
#include <string>
#include <string_view>

#include "common/db/db_errors.h"
#include "favorites/core/race_symbols.h"

namespace kv::favorites {
namespace {

// The payouts of the run under way on this thread.
thread_local PayoutLookup* currentPayouts = nullptr;

// The runner asked for last: its place payout is asked for right after its
// win payout.
struct LastRunner {
  const PayoutLookup* payouts = nullptr;
  std::string raceKey;
  std::optional<std::string> number;
  RunnerPayouts result;
};
thread_local LastRunner lastRunner;

// An argument's text, as sqlite3_column_text gives a column's ("" for Null).
std::string_view textOf(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

void courseFunction(sqlite3_context* context, int, sqlite3_value** args) {
  sqlite3_result_text(context, courseNameText(textOf(args[0])), -1, SQLITE_STATIC);
}

void markFunction(sqlite3_context* context, int, sqlite3_value** args) {
  sqlite3_result_text(context, markSymbol(textOf(args[0])), -1, SQLITE_STATIC);
}

void gekisouFunction(sqlite3_context* context, int, sqlite3_value** args) {
  sqlite3_result_text(context, gekisouSymbol(textOf(args[0])), -1, SQLITE_STATIC);
}

void payoutFunction(sqlite3_context* context, int, sqlite3_value** args) {
  if (!currentPayouts) {
    sqlite3_result_error(context, "kv_favorite_payout: no run under way", -1);
    return;
  }
  const bool place = sqlite3_value_int(args[0]) == 1;
  // The race key is read before the number: both texts stay put until the
  // lookup is done (each argument is a value of its own).
  const std::string_view raceKey = textOf(args[1]);
  const std::optional<std::string_view> number =
      sqlite3_value_type(args[2]) == SQLITE_NULL ? std::nullopt : std::optional(textOf(args[2]));
  LastRunner& last = lastRunner;
  if (last.payouts != currentPayouts || last.raceKey != raceKey || last.number != number) {
    last.result = currentPayouts->forRunner(raceKey, number);
    last.payouts = currentPayouts;
    last.raceKey = raceKey;
    last.number = number ? std::optional<std::string>(*number) : std::nullopt;
  }
  sqlite3_result_int64(context, place ? last.result.place : last.result.win);
}

void define(sqlite3* db, const char* name, int argc, int flags, void (*function)(sqlite3_context*, int, sqlite3_value**)) {
  const int rc = sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8 | flags, nullptr, function, nullptr, nullptr,
                                            nullptr);
  // Busy: defined by an earlier run and in use by a statement that is still
  // open; the definition is the same.
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) db::throwSqlError(db, rc, name);
}

}  // namespace

RunnerFunctions::RunnerFunctions(db::Connection& db, PayoutLookup& payouts) : previous_(currentPayouts) {
  sqlite3* raw = db.handle();
  define(raw, "kv_favorite_course", 1, SQLITE_DETERMINISTIC, courseFunction);
  define(raw, "kv_favorite_mark", 1, SQLITE_DETERMINISTIC, markFunction);
  define(raw, "kv_favorite_gekisou", 1, SQLITE_DETERMINISTIC, gekisouFunction);
  define(raw, "kv_favorite_payout", 3, 0, payoutFunction);
  currentPayouts = &payouts;
  lastRunner = {};
}

RunnerFunctions::~RunnerFunctions() {
  currentPayouts = previous_;
  lastRunner = {};
}

}  // namespace kv::favorites
