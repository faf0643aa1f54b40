/*
 * Serves the list-row record of one run after another. The constructor completes the statement
 * once with marker texts in the places of the three values, replaces each quoted marker by "?" and
 * prepares the result. open() then binds the run's values in the order those markers were found.
 * When bound_ is null it completes and opens the text anew for the run.
 */
#include "analyzer/core/list/list_row_query.h"

#include <array>

#include "analyzer/core/list/layout_query.h"
#include "common/db/access_layer.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

// Stand-ins that no key or horse number holds; they sit where the values go.
constexpr std::array<const char*, 3> kStandIns = {"\x01RKEY\x01", "\x01KKEY\x01", "\x01UNO\x01"};

}  // namespace

ListRowQuery::ListRowQuery(AnalyzerState& state, std::string layoutQuery)
    : state_(state), layoutQuery_(std::move(layoutQuery)) {
  try {
    prepareBound();
  } catch (const KvError&) {
    bound_.reset();  // the text form reports the failure run by run
  }
}

// Each early return leaves bound_ null, and that alone sends open() to the text form.
void ListRowQuery::prepareBound() {
  std::string text = funIchiranRowSql(state_.catalog, layoutQuery_, kStandIns[0], kStandIns[1], kStandIns[2]);
  std::string sql;
  std::vector<Value> parameters;
  std::size_t from = 0;
  for (;;) {
    std::size_t best = std::string::npos;
    std::size_t which = 0;
    // Picks the leftmost marker still ahead. npos is the largest size_t, so a marker that is not
    // found never wins.
    for (std::size_t v = 0; v < kStandIns.size(); ++v) {
      const std::size_t at = text.find(std::string("'") + kStandIns[v] + "'", from);
      if (at < best) best = at, which = v;
    }
    if (best == std::string::npos) break;
    sql.append(text, from, best - from).append("?");
    // The cast needs Value and kStandIns to keep the same order.
    parameters.push_back(static_cast<Value>(which));
    // The 2 covers both quotes: the six characters of the first marker move the search on by 8.
    from = best + std::string(kStandIns[which]).size() + 2;
  }
  sql.append(text, from, std::string::npos);
  for (const char* standIn : kStandIns)
    if (sql.find(standIn) != std::string::npos) return;  // a value outside quotes: the text form
  if (!state_.dbMain) return;
  auto bound = std::make_unique<BoundRecordset>(state_.dbMain, state_.dbMain->prepare(sql));
  if (bound->parameterCount() != static_cast<int>(parameters.size())) return;
  bound_ = std::move(bound);
  parameters_ = std::move(parameters);
}

db::Recordset* ListRowQuery::open(const std::string& raceKey, const std::string& resultKey,
                                  const std::string& horseNumber) {
  if (bound_) {
    std::vector<std::string> values;
    values.reserve(parameters_.size());
    // A value used twice in the statement has two entries here, one per "?".
    for (const Value v : parameters_)
      values.push_back(v == Value::RaceKey ? raceKey : v == Value::ResultKey ? resultKey : horseNumber);
    try {
      bound_->rebind(values);
      return bound_.get();
    } catch (const KvError& e) {
      errorLogger().error(e, "TBOpr");
      return nullptr;
    }
  }
  current_.reset();
  if (!state_.dbMain) return nullptr;
  current_ = db::TBOpr(*state_.dbMain, funIchiranRowSql(state_.catalog, layoutQuery_, raceKey, resultKey, horseNumber));
  return current_.get();
}

}  // namespace kv::analyzer
