#pragma once
// The list-row statement of a layout for run after run. The completed
// statement (funIchiranRowSql) differs from run to run only in the quoted
// race key, result key and horse number, so it is prepared once with those
// literals as parameters and re-bound for each run. A layout whose
// completion uses a value outside quotes (or that cannot be prepared) runs
// the completed text of each run instead.

#include <memory>
#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/list/bound_recordset.h"
#include "common/db/recordset.h"

namespace kv::analyzer {

class ListRowQuery {
 public:
  ListRowQuery(AnalyzerState& state, std::string layoutQuery);

  // The record of one run (at eof when the statement gives nothing), or
  // nullptr when it failed to open (reported under "TBOpr" as the database
  // layer reports it). Valid until the next open().
  db::Recordset* open(const std::string& raceKey, const std::string& resultKey, const std::string& horseNumber);

  bool isPrepared() const { return bound_ != nullptr; }

 private:
  enum class Value { RaceKey, ResultKey, HorseNumber };

  void prepareBound();

  AnalyzerState& state_;
  std::string layoutQuery_;
  std::unique_ptr<BoundRecordset> bound_;
  std::vector<Value> parameters_;  // the value each "?" takes, in order
  db::RecordsetPtr current_;       // the text form's record of the last run
};

}  // namespace kv::analyzer
