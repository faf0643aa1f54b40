// subKekkaHyoujiUma2: the pair analysis of the analysis window (kinds 1 to 3).

#include <string>
#include <vector>

#include "analyzer/core/pairbet/pair_bet_analysis.h"
#include "analyzer/core/pairbet/pair_bet_scan.h"
#include "analyzer/core/pairbet/pair_result_row.h"
#include "analyzer/core/query/query_builder.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

constexpr const char* kProcedure = "subKekkaHyoujiUma2";
constexpr const char* kNoData = "対象データは１件もありません、条件を変えて再度行って下さい";

// Maps the window's kind to the scan mode. Any kind that is not a pair bet throws, and since the
// caller asks before it opens the statement, such a kind runs no query.
PairScanMode modeOfKind(AnalysisKind kind) {
  switch (kind) {
    case AnalysisKind::PairBox: return PairScanMode::Box;
    case AnalysisKind::PairPartnerFlow: return PairScanMode::PartnerKeyFlow;
    case AnalysisKind::PairAxisFlow: return PairScanMode::AxisKeyFlow;
    default:
      throw KvError(err::kInvalidCall, "プロシージャの呼び出し、または引数が不正です。(分析種類 " +
                                           std::to_string(static_cast<int>(kind)) + ")");
  }
}

// The rows of every group: for each 馬連 record in the order the groups
// appeared, its bets in order 0 … 4.
void writeRows(AnalyzerState& state, Grid& grid, PairBetCounter& counter, const std::vector<std::string>& keyNames,
               AnalysisKind kind) {
  const int keys = counter.keyCount();
  UmarenCollections& all = counter.collections();
  std::array<db::Value, kUmarenMaxKeys> values{};
  std::array<std::string, kUmarenMaxKeys> labels{};
  // The 馬連 collection does not grow below: the other records of a group
  // exist whenever its 馬連 record does.
  const auto& umarenRecords = collectionOf(all, UmarenBet::Umaren).records();
  for (std::size_t r = 0; r < umarenRecords.size(); ++r) {
    // The try sits inside the loop so that a failing group is logged and the following groups are
    // still written; rows already added for the failing group remain.
    try {
      const clsUmaren& umaren = *umarenRecords[r];
      // The 馬連 record supplies the key values and labels that the lookups of the group's other
      // bets pass on.
      umaren.UmaDataGet(keys, values.data(), labels.data());
      const auto other = [&](UmarenBet bet) -> clsUmaren& {
        return funUmarenGet(umaren.KeyData, collectionOf(all, bet), keys, values.data(), labels.data());
      };
      const clsUmaren& first = other(UmarenBet::UmatanFirst);
      const clsUmaren& second = other(UmarenBet::UmatanSecond);
      subSyukeiHyoujiUma2(state, grid, "馬連", umaren, keys, keyNames, 0);
      subSyukeiHyoujiUma2(state, grid, "ワイド", other(UmarenBet::Wide), keys, keyNames, 1);
      // A BOX without tickets in the second record shows a single 馬単 row; otherwise both
      // directions are written. The last argument is the bet order: the single row takes 2 and
      // leaves 3 unused, so ３連複 has order 4 in either case.
      if (kind == AnalysisKind::PairBox && second.Tensu == 0) {
        subSyukeiHyoujiUma2(state, grid, "馬単", first, keys, keyNames, 2);
      } else {
        subSyukeiHyoujiUma2(state, grid, "馬単１着流し", first, keys, keyNames, 2);
        subSyukeiHyoujiUma2(state, grid, "馬単２着流し", second, keys, keyNames, 3);
      }
      subSyukeiHyoujiUma2(state, grid, "３連複", other(UmarenBet::Sanrenpuku), keys, keyNames, 4);
    } catch (const KvError& e) {
      errorLogger().error(e, kProcedure);
    }
  }
}

// Rows ascending by the hidden key values, then by the bet order.
void sortRows(Grid& grid, int keys) {
  if (grid.rowCount() < 2) return;
  std::vector<RowSortKey> sortKeys;
  // Key i has its hidden value in column 2i + 2, so two keys sort by columns 2 and 4. The bet
  // order comes last and keeps the bets of one group in their fixed sequence.
  for (int i = 0; i < keys; ++i) sortKeys.push_back({2 * i + 2, SortOrder::Ascending});
  sortKeys.push_back({pairbet::betOrderColumn(keys), SortOrder::Ascending});
  grid.sortRows({1, 1, grid.columnCount(), grid.rowCount()}, sortKeys);
}

}  // namespace

bool subKekkaHyoujiUma2(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui, const std::string& statement,
                        AnalysisKind kind, bool silent) {
  try {
    requireDbMain(state);
    PairScanOptions options;
    // This may throw for an unsuitable kind and therefore comes before the rows are opened; the
    // outer catch logs it and returns false.
    options.mode = modeOfKind(kind);
    ScanRows rows(state, ui, statement, RunnerColumns::PairBet, {}, !window.chkSeigen);
    if (!rows.next()) {
      // A cancelled read is not the same as an empty result, so it returns without the message.
      if (rows.cancelled()) return false;
      if (!silent) ui.msgBox({kNoData, MsgButtons::OK, MsgIcon::None, {}, true});
      return false;
    }

    for (int slot = 0; slot < kKeySlots; ++slot) {
      const auto s = static_cast<std::size_t>(slot);
      // Empty slots are skipped for names and ranges together, so both lists keep matching
      // indexes.
      if (window.txtKomoku[s].empty()) continue;
      options.keyNames.push_back(window.txtKomoku[s]);
      options.keyRanges.push_back(window.txtRange[s]);
    }
    if (options.keyNames.size() > static_cast<std::size_t>(kUmarenMaxKeys)) {
      // A group record holds six keys: the others cannot be counted.
      errorLogger().error(ErrorInfo{err::kSubscript, "インデックスが有効範囲にありません。(集計キー " +
                                                         std::to_string(options.keyNames.size()) + " 件)"},
                          kProcedure);
      // Both lists are cut to the same length to stay paired. The log entry above is made first
      // because it reports the full count.
      options.keyNames.resize(kUmarenMaxKeys);
      options.keyRanges.resize(kUmarenMaxKeys);
    }
    options.runnerList = &window.vaSpread4;
    options.limitList = window.chkSeigen;
    // A BOX pairs the runners of the base statement with each other, so only the flow modes get a
    // partner statement, built for each race and horse.
    if (options.mode != PairScanMode::Box) {
      options.partners = [&state, &window, kind](std::string_view raceKey, std::string_view horseNo) {
        return funSqlCreateUmaRace(state, window, raceKey, horseNo, static_cast<int>(kind));
      };
    }

    window.vaSpread1.setVisible(false);
    window.vaSpread4.setVisible(false);
    PairBetScan scan(state, ui, rows, std::move(options));
    // Leaving here keeps the previous rows of vaSpread2, which is cleared only after a complete
    // scan.
    if (!scan.run()) return false;

    // The options were moved into the scan, so the names are collected again from the slots, in
    // the same order and up to the counter's key count. With eight filled slots and a count of
    // six, the last two names are left out.
    const std::vector<std::string> keyNames = [&] {
      std::vector<std::string> names;
      for (int slot = 0; slot < kKeySlots && static_cast<int>(names.size()) < scan.counter().keyCount(); ++slot)
        if (!window.txtKomoku[static_cast<std::size_t>(slot)].empty())
          names.push_back(window.txtKomoku[static_cast<std::size_t>(slot)]);
      return names;
    }();
    const int keys = scan.counter().keyCount();
    Grid& grid = window.vaSpread2;
    // The column positions depend on the number of keys, so the columns of an earlier run are
    // removed along with its rows.
    grid.setRowCount(0);
    grid.setColumnCount(0);
    writeRows(state, grid, scan.counter(), keyNames, kind);
    grid.setTag(std::to_string(keys));
    // resultSortKeyColumn uses this count to turn a click on a key label into a sort by its hidden
    // value, so it must match the columns just written.
    window.keyColumnCount = keys;
    // A sort failure is logged on its own: the rows are already written, and the analysis still
    // returns true.
    try {
      sortRows(grid, keys);
    } catch (const KvError& e) {
      errorLogger().error(e, kProcedure);
    }
    window.vaSpread4.setVisible(true);
    return true;
  } catch (const KvError& e) {
    errorLogger().error(e, kProcedure);
    return false;
  }
}

}  // namespace kv::analyzer
