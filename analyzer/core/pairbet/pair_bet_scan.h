#pragma once
// PairBetScan: one pass over the base rows of a pair-bet statement, buying
// the tickets of every race as BOX or flow and counting them per group of
// the aggregation keys. Used by the analysis window's pair analysis and by
// the pair-bet window; the rules where the two differ are options.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/engine/runner_row.h"
#include "analyzer/core/engine/scan_rows.h"
#include "analyzer/core/list/runner_list.h"
#include "analyzer/core/pairbet/pair_bet_analysis.h"
#include "analyzer/core/pairbet/pair_bet_counter.h"
#include "analyzer/core/pairbet/pair_key_reader.h"
#include "analyzer/core/pairbet/pair_payouts.h"
#include "analyzer/core/pairbet/partner_statement.h"
#include "common/db/statement.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

enum class PairScanMode {
  Box,             // pairs and triples among the selected runners of a race
  PartnerKeyFlow,  // axis = base row, partners from the partner statement, grouped by the partner's keys
  AxisKeyFlow,     // the same, grouped by the axis runner's keys
};

struct PairScanOptions {
  PairScanMode mode = PairScanMode::Box;
  // The pair-bet window's BOX: a race counts from its second runner (its
  // ３連複 from the third) and 馬単 is one counter of both orders that hits
  // only on a 1st-2nd finish.
  bool windowBox = false;
  std::vector<std::string> keyNames;   // at most kUmarenMaxKeys
  std::vector<std::string> keyRanges;
  Grid* runnerList = nullptr;          // counted runners appended here (nothing: no list)
  bool limitList = false;              // chkSeigen: the list stops at kRunnerListLimit rows
  PartnerStatement::Builder partners;  // flow modes: the partner statement of an axis
  const char* procedure = "subKekkaHyoujiUma2";  // name failing steps are reported under
};

class PairBetScan {
 public:
  // rows stand on their first row. Throws SqlError when a column the scan
  // reads is missing.
  PairBetScan(AnalyzerState& state, Ui& ui, ScanRows& rows, PairScanOptions options);
  ~PairBetScan();

  // Reads every row from the current one on. False when cancelled.
  bool run();

  PairBetCounter& counter() { return counter_; }
  // True when the flow's partner statement was prepared once and re-bound.
  bool partnersReused() const { return partners_ && partners_->reused(); }

 private:
  void countBoxRunner();
  void countFlowAxis();
  void countPartner(const RunnerRow& partner, PairKeyReader* partnerKeys);
  void appendToList(const RunnerRow& row);
  void countSanrenpuku(UmarenGroup* const* groups, std::size_t count, const PairRunner& a, const PairRunner& b,
                       const PairRunner& c);

  AnalyzerState& state_;
  Ui& ui_;
  ScanRows& rows_;
  PairScanOptions options_;
  RunnerRow& row_;
  PairPayouts payouts_;
  std::optional<PairKeyReader> keys_;
  std::optional<RunnerListWriter> list_;
  PairBetCounter counter_;

  // BOX: the runners of the current race; flow: the partners of the current axis.
  std::array<PairRunner, kPairBetMaxRunners> buffer_;
  std::size_t buffered_ = 0;
  std::string bufferRace_;
  bool haveRace_ = false;

  // Flow: the axis runner and the partner statement (prepared once when it can be).
  PairRunner axis_;
  std::unique_ptr<PartnerStatement> partners_;
  sqlite3_stmt* partnerHandle_ = nullptr;  // the statement the readers below were made for
  std::optional<RunnerRow> partnerRow_;
  std::optional<PairKeyReader> partnerKeys_;
};

}  // namespace kv::analyzer
