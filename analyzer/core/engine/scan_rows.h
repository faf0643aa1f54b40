#pragma once
// The rows of an analysis scan, in the order of its statement. On a store
// with many races the statement is split in two by race key: this
// connection reads the earlier races while a second connection, on a thread
// of its own, reads and copies the later ones. Both connections step at once
// (the machines have two cores), and the scan sees every row in the same
// order as from one statement, so every figure it adds up comes out the
// same:
//   - a statement ordered by race key is split at a race key, and reads its
//     own rows, then the copies;
//   - a statement ordered by the aggregation keys, whose plan walks the race
//     table in stored order and sorts afterwards, is split by stored rows of
//     the race table; both parts come sorted by the keys and are merged,
//     rows with equal keys from the earlier part first, as the store's sort
//     (stable over the rows as read) gives them in the whole statement.
// Either way the parts' plans must be the whole statement's but for the
// walk of the race table; other plans read on one connection.

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/engine/copied_rows.h"
#include "analyzer/core/engine/runner_row.h"
#include "common/db/connection.h"
#include "common/db/statement.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

// This connection takes the earlier part of the races: the scan's own
// counting runs here, while the other thread only copies.
inline constexpr double kOwnShare = 0.55;

class ScanRows {
 public:
  // The rows of `statement`, read on the store's connection. A statement
  // that ends in an order by race key (the single-horse statement without
  // keys, the pair-bet base statement) is split when the store holds enough
  // races; so is one ordered by aggregation keys whose result columns
  // `keyColumns` names, in the order of its order clause. A scan that keeps
  // every row anyway (an unlimited runner list) passes `keepsEveryRow`: the
  // copies would double its memory, so it reads on one connection. Throws
  // SqlError when the statement cannot be prepared.
  ScanRows(AnalyzerState& state, Ui& ui, const std::string& statement,
           RunnerColumns required = RunnerColumns::SingleHorse, const std::vector<std::string>& keyColumns = {},
           bool keepsEveryRow = false);
  ~ScanRows();
  ScanRows(const ScanRows&) = delete;
  ScanRows& operator=(const ScanRows&) = delete;

  // Moves to the next row; false after the last. The first call gives the
  // first row. While the other connection is still reading, pending events
  // run; false too when the progress window's cancel flag is set meanwhile.
  bool next();
  RunnerRow& row() { return *row_; }
  // True when next() stopped early for the cancel flag.
  bool cancelled() const { return cancelled_; }

 private:
  void readLater(std::string path, db::ConnectionPtr reader);
  bool waitForLater();
  bool nextInRaceOrder();
  bool nextMerged();
  void loadLaterHead();
  // Whether this connection's current row sorts before or with the head of the copies.
  bool ownRowFirst() const;

  AnalyzerState& state_;
  Ui& ui_;
  db::Statement statement_;
  std::unique_ptr<RunnerRow> row_;

  // The later races: read by worker_ into later_, then shown one by one.
  std::string laterStatement_;
  std::thread worker_;
  std::atomic<bool> laterDone_{false};
  std::atomic<bool> stop_{false};
  std::mutex handleMutex_;  // the worker's connection lives while laterHandle_ is set
  sqlite3* laterHandle_ = nullptr;
  db::ConnectionPtr reader_;  // the worker's connection, handed back to the state after it
  bool laterFailed_ = false;
  std::unique_ptr<CopiedRows> later_;
  bool onLater_ = false;
  bool cancelled_ = false;

  // Merging by the aggregation keys: their result columns, the head of the
  // copies not yet shown, and this connection's row.
  std::vector<int> keyColumns_;
  std::string wholeStatement_;  // read alone when the second connection fails
  std::vector<CopiedCell> laterHead_;
  bool haveLaterHead_ = false;
  bool mergeStarted_ = false;
  bool haveOwnRow_ = false;
  bool ownRowShown_ = false;
  std::size_t laterIndex_ = 0;
  std::vector<CopiedCell> cells_;
};

// The statement limited to the races in [from, to) of D番組データ.レースキー;
// an empty bound is open. The range joins the statement's top-level WHERE
// (or becomes it), before its order clause.
std::string withRaceRange(std::string_view statement, std::string_view from, std::string_view to);

}  // namespace kv::analyzer
