#include "analyzer/core/engine/scan_rows.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <utility>

#include "common/db/sql_literal.h"
#include "common/errors.h"

namespace kv::analyzer {
namespace {

constexpr std::string_view kOrderBy = " ORDER BY ";
constexpr std::string_view kRaceOrder = " ORDER BY D番組データ.レースキー";
constexpr std::string_view kRaceKey = "D番組データ.レースキー";

// The first place at the top level of the statement (outside parentheses,
// quotes and bracketed names) where `word` stands; npos when nowhere.
std::size_t topLevel(std::string_view sql, std::string_view word) {
  int depth = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '[') {
      const char close = c == '[' ? ']' : c;
      const std::size_t end = sql.find(close, i + 1);
      if (end == std::string_view::npos) return std::string_view::npos;
      i = end;  // a doubled quote is two quoted stretches in a row
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (depth == 0 && sql.compare(i, word.size(), word) == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

// True when the statement's order clause starts with the race key.
bool orderedByRace(std::string_view sql) {
  const std::size_t at = topLevel(sql, kOrderBy);
  if (at == std::string_view::npos) return false;
  const std::string_view order = sql.substr(at);
  if (order.compare(0, kRaceOrder.size(), kRaceOrder) != 0) return false;
  return order.size() == kRaceOrder.size() || order[kRaceOrder.size()] == ',';
}

// SQLite's order of two values without a collating sequence: Null, then
// numbers by value, then texts and blobs by their bytes.
int compareValues(int typeA, std::int64_t intA, double realA, std::string_view textA, int typeB, std::int64_t intB,
                  double realB, std::string_view textB) {
  const auto rank = [](int type) {
    return type == SQLITE_NULL ? 0 : type == SQLITE_INTEGER || type == SQLITE_FLOAT ? 1 : type == SQLITE_TEXT ? 2 : 3;
  };
  if (rank(typeA) != rank(typeB)) return rank(typeA) < rank(typeB) ? -1 : 1;
  switch (rank(typeA)) {
    case 0: return 0;
    case 1:
      if (typeA == SQLITE_INTEGER && typeB == SQLITE_INTEGER) return intA < intB ? -1 : intA > intB ? 1 : 0;
      {
        const long double a = typeA == SQLITE_INTEGER ? static_cast<long double>(intA) : realA;
        const long double b = typeB == SQLITE_INTEGER ? static_cast<long double>(intB) : realB;
        return a < b ? -1 : a > b ? 1 : 0;
      }
    default: {
      const int c = textA.compare(textB);
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
  }
}

// The lines of the store's plan for a statement.
std::vector<std::string> planOf(db::Connection& db, const std::string& statement) {
  std::vector<std::string> lines;
  db::Statement plan = db.prepare("EXPLAIN QUERY PLAN " + statement);
  while (plan.step()) lines.push_back(plan.columnText(plan.columnCount() - 1));
  return lines;
}

// The table (schema.name) behind D番組データ when the plan walks it whole in
// stored order and sorts afterwards; "" otherwise. Rows with equal keys then
// come in stored race order.
std::string walkedRaceTable(const std::vector<std::string>& plan) {
  constexpr std::string_view kScan = "SCAN ";
  if (plan.size() < 2 || plan.back() != "USE TEMP B-TREE FOR ORDER BY") return {};
  const std::string& first = plan.front();
  if (first.compare(0, kScan.size(), kScan) != 0 || first.find(' ', kScan.size()) != std::string::npos) return {};
  const std::string table = first.substr(kScan.size());
  const std::size_t dot = table.find('.');
  return dot != std::string::npos && table.substr(dot + 1) == "D番組データ" ? table : std::string();
}

// The statement reading only the stored rows [from, to) of the race table
// (an empty bound is open): its first table, D番組データ, becomes those rows.
std::string withRowRange(std::string_view statement, const std::string& table, const std::string& from,
                         const std::string& to) {
  constexpr std::string_view kRaceTable = "D番組データ ";
  std::size_t at = topLevel(statement, " FROM ");
  if (at == std::string_view::npos) return {};
  at += 6;
  while (at < statement.size() && statement[at] == '(') ++at;
  if (statement.compare(at, kRaceTable.size(), kRaceTable) != 0) return {};
  std::string range;
  if (!from.empty()) range = "rowid>=" + from;
  if (!to.empty()) range += std::string(range.empty() ? "" : " AND ") + "rowid<" + to;
  return std::string(statement.substr(0, at)) + "(SELECT * FROM " + table + " WHERE " + range + ") AS " +
         std::string(statement.substr(at));
}

// The value of `column` at kOwnShare of the rows of `table` in its order
// (the race key, or the stored row); "" when the table holds fewer than
// minRaces rows.
std::string valueAtShare(db::Connection& db, const std::string& table, const std::string& column, long minRaces) {
  db::Statement count = db.prepare("SELECT COUNT(*) FROM " + table);
  const long races = count.step() ? static_cast<long>(count.columnInt(0)) : 0;
  if (races < std::max(minRaces, 2L)) return {};
  db::Statement value = db.prepare("SELECT " + column + " FROM " + table + " ORDER BY " + column + " LIMIT 1 OFFSET ?");
  value.bind(1, static_cast<std::int64_t>(static_cast<double>(races) * kOwnShare));
  return value.step() && !value.columnIsNull(0) ? value.columnText(0) : std::string();
}

// True when each part's plan is the whole statement's but for its first
// step, which starts with `firstStep`: the parts then give their rows in the
// order the whole statement gives them.
bool partsWalkAsWhole(db::Connection& db, const std::vector<std::string>& plan,
                      const std::pair<std::string, std::string>& parts, const std::string& firstStep) {
  for (const std::string* part : {&parts.first, &parts.second}) {
    const std::vector<std::string> partPlan = planOf(db, *part);
    if (partPlan.size() != plan.size() || partPlan.empty() || partPlan.front().rfind(firstStep, 0) != 0 ||
        !std::equal(plan.begin() + 1, plan.end(), partPlan.begin() + 1))
      return false;
  }
  return true;
}

// The two parts of a statement ordered by keys: each walks its rows of the
// race table as the whole statement does (checked on the plans), so the
// merge can give rows with equal keys in stored order. Nothing when the
// plan does not allow it.
std::optional<std::pair<std::string, std::string>> keyOrderedParts(db::Connection& db, const std::string& statement,
                                                                    long minRaces) {
  // The merge compares keys as the store does without a collating sequence.
  std::string order(statement.substr(std::min(topLevel(statement, kOrderBy), statement.size())));
  std::transform(order.begin(), order.end(), order.begin(), [](unsigned char c) { return std::toupper(c); });
  if (order.find("COLLATE") != std::string::npos) return std::nullopt;
  const std::vector<std::string> plan = planOf(db, statement);
  const std::string table = walkedRaceTable(plan);
  if (table.empty()) return std::nullopt;
  const std::string split = valueAtShare(db, table, "rowid", minRaces);
  if (split.empty()) return std::nullopt;
  std::pair<std::string, std::string> parts{withRowRange(statement, table, {}, split),
                                            withRowRange(statement, table, split, {})};
  if (parts.first.empty()) return std::nullopt;
  if (!partsWalkAsWhole(db, plan, parts, "SEARCH " + table + " USING INTEGER PRIMARY KEY")) return std::nullopt;
  return parts;
}

// The two parts of a statement ordered by race key, split at a race key.
std::optional<std::pair<std::string, std::string>> raceOrderedParts(db::Connection& db, const std::string& statement,
                                                                     long minRaces) {
  const std::string key = valueAtShare(db, "D番組データ", "レースキー", minRaces);
  if (key.empty()) return std::nullopt;
  std::pair<std::string, std::string> parts{withRaceRange(statement, {}, key), withRaceRange(statement, key, {})};
  if (!partsWalkAsWhole(db, planOf(db, statement), parts, "SEARCH ")) return std::nullopt;
  return parts;
}

}  // namespace

std::string withRaceRange(std::string_view statement, std::string_view from, std::string_view to) {
  const std::size_t orderAt = std::min(topLevel(statement, kOrderBy), statement.size());
  const std::string_view head = statement.substr(0, orderAt);
  std::string range;
  if (!from.empty()) range = std::string(kRaceKey) + ">=" + sqlQuoted(from);
  if (!to.empty()) range += (range.empty() ? "" : " AND ") + std::string(kRaceKey) + "<" + sqlQuoted(to);
  std::string out;
  if (range.empty()) {
    out = head;
  } else if (const std::size_t where = topLevel(head, " WHERE "); where == std::string_view::npos) {
    out = std::string(head) + " WHERE " + range;
  } else {
    out = std::string(head.substr(0, where)) + " WHERE (" + std::string(head.substr(where + 7)) + ") AND " + range;
  }
  return out.append(statement.substr(orderAt));
}

ScanRows::ScanRows(AnalyzerState& state, Ui& ui, const std::string& statement, RunnerColumns required,
                   const std::vector<std::string>& keyColumns, bool keepsEveryRow)
    : state_(state), ui_(ui) {
  db::Connection& db = requireDbMain(state);
  std::string ownStatement = statement;
  if (state.scanConnections > 1 && !keepsEveryRow) {
    try {
      if (orderedByRace(statement)) {
        if (auto parts = raceOrderedParts(db, statement, state.scanSplitMinRaces)) {
          ownStatement = std::move(parts->first);
          laterStatement_ = std::move(parts->second);
        }
      } else if (!keyColumns.empty()) {
        if (auto parts = keyOrderedParts(db, statement, state.scanSplitMinRaces)) {
          ownStatement = std::move(parts->first);
          laterStatement_ = std::move(parts->second);
          wholeStatement_ = statement;
        }
      }
    } catch (const KvError&) {
      ownStatement = statement;  // nothing to split by: one connection reads all
      laterStatement_.clear();
      wholeStatement_.clear();
    }
  }
  statement_ = db.prepare(ownStatement);
  row_ = std::make_unique<RunnerRow>(statement_, required);
  if (laterStatement_.empty()) return;
  if (!wholeStatement_.empty()) {
    for (const std::string& name : keyColumns) keyColumns_.push_back(row_->columnIndex(name));
    if (std::find(keyColumns_.begin(), keyColumns_.end(), -1) != keyColumns_.end()) {
      // A key the statement does not show cannot be merged by: read alone.
      statement_ = db.prepare(statement);
      row_->showStatement(statement_);
      keyColumns_.clear();
      laterStatement_.clear();
      return;
    }
  }
  db::ConnectionPtr reader;
  if (state.scanReaderBeside.lock() == state.dbMain) reader = std::move(state.scanReader);
  state.scanReader.reset();
  worker_ = std::thread(&ScanRows::readLater, this, db.path(), std::move(reader));
}

ScanRows::~ScanRows() {
  if (worker_.joinable()) {
    stop_ = true;
    {
      std::lock_guard lock(handleMutex_);
      if (laterHandle_) sqlite3_interrupt(laterHandle_);
    }
    worker_.join();
  }
  if (reader_ && !laterFailed_) {
    state_.scanReader = std::move(reader_);
    state_.scanReaderBeside = state_.dbMain;
  }
}

// The worker: its own connection to the store, the later races copied.
void ScanRows::readLater(std::string path, db::ConnectionPtr reader) {
  try {
    db::ConnectionPtr db = reader ? std::move(reader) : db::Connection::openReader(path);
    {
      std::lock_guard lock(handleMutex_);
      laterHandle_ = db->handle();
    }
    try {
      if (!stop_) {
        db::Statement later = db->prepare(laterStatement_);
        auto rows = std::make_unique<CopiedRows>(later.columnCount());
        while (!stop_ && later.step()) rows->append(later.handle());
        later_ = std::move(rows);
      }
    } catch (...) {
      laterFailed_ = true;
    }
    std::lock_guard lock(handleMutex_);
    laterHandle_ = nullptr;
    reader_ = std::move(db);
  } catch (...) {
    laterFailed_ = true;
  }
  laterDone_ = true;
}

bool ScanRows::waitForLater() {
  using namespace std::chrono_literals;
  while (!laterDone_) {
    ui_.doEvents();
    if (ui_.progressCancelled()) {
      cancelled_ = true;
      return false;
    }
    std::this_thread::sleep_for(2ms);
  }
  worker_.join();
  return true;
}

bool ScanRows::next() { return keyColumns_.empty() ? nextInRaceOrder() : nextMerged(); }

bool ScanRows::nextInRaceOrder() {
  if (!onLater_) {
    if (statement_.step()) return true;
    if (!worker_.joinable()) return false;
    if (!waitForLater()) return false;
    onLater_ = true;
    if (laterFailed_) {
      // The second connection could not read its races (the store busy, a
      // failing statement): this connection reads them, and reports as a
      // single statement would.
      later_.reset();
      statement_ = requireDbMain(state_).prepare(laterStatement_);
      row_->showStatement(statement_);
      onLater_ = false;
      return statement_.step();
    }
  }
  if (!later_ || laterIndex_ >= later_->size()) {
    row_->showCopied(nullptr);
    return false;
  }
  later_->read(laterIndex_++, cells_);
  row_->showCopied(&cells_);
  return true;
}

bool ScanRows::nextMerged() {
  if (!mergeStarted_) {
    mergeStarted_ = true;
    haveOwnRow_ = statement_.step();  // sorts the earlier races while the worker sorts the later ones
    if (!waitForLater()) return false;
    if (laterFailed_) {
      // Nothing is shown yet: the whole statement on this connection.
      keyColumns_.clear();
      later_.reset();
      laterStatement_.clear();
      statement_ = requireDbMain(state_).prepare(wholeStatement_);
      row_->showStatement(statement_);
      return statement_.step();
    }
    loadLaterHead();
  } else if (ownRowShown_) {
    haveOwnRow_ = statement_.step();
  }
  ownRowShown_ = false;
  if (!haveOwnRow_ && !haveLaterHead_) {
    row_->showCopied(nullptr);
    return false;
  }
  if (haveOwnRow_ && (!haveLaterHead_ || ownRowFirst())) {
    row_->showStatement(statement_);
    ownRowShown_ = true;
    return true;
  }
  cells_.swap(laterHead_);
  row_->showCopied(&cells_);
  loadLaterHead();
  return true;
}

void ScanRows::loadLaterHead() {
  haveLaterHead_ = later_ && laterIndex_ < later_->size();
  if (haveLaterHead_) later_->read(laterIndex_++, laterHead_);
}

bool ScanRows::ownRowFirst() const {
  sqlite3_stmt* own = statement_.handle();
  for (const int column : keyColumns_) {
    const int ownType = sqlite3_column_type(own, column);
    std::string_view ownText;
    if (ownType == SQLITE_TEXT || ownType == SQLITE_BLOB) {
      const auto* text = static_cast<const char*>(sqlite3_column_blob(own, column));
      ownText = {text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(own, column))};
    }
    const CopiedCell& later = laterHead_[static_cast<std::size_t>(column)];
    const int order = compareValues(ownType, ownType == SQLITE_INTEGER ? sqlite3_column_int64(own, column) : 0,
                                    ownType == SQLITE_FLOAT ? sqlite3_column_double(own, column) : 0, ownText,
                                    later.type, later.integer, later.real, later.text);
    if (order != 0) return order < 0;
  }
  return true;  // equal keys: the earlier races first
}

}  // namespace kv::analyzer
