// Cross-check on generated races: the BOX of the three most favoured runners
// of every race, without keys, against plain SQL over the payout table for
// the same runners (馬連, or 枠連 where 馬連 was not sold).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/pairbet/pair_bet_scan.h"
#include "analyzer/core/query/query_builder.h"
#include "common/log/error_logger.h"
#include "tests/support/started_analyzer.h"

namespace kv::analyzer {
namespace {

constexpr const char* kTopThree = "D成績データ.確定単勝人気順位 <= 3";

// Every pair of the selected runners of a race, smaller number first, with
// the payout its combination has in the payout table (0 when none).
constexpr const char* kPlainSql = R"(
WITH sel AS (
  SELECT r.レースキー AS k, r.馬番 AS u
  FROM D番組データ b JOIN D競走馬データ r ON b.レースキー = r.レースキー
  JOIN D払戻情報データ p ON b.レースキー = p.レースキー
  JOIN D成績データ s ON r.競走成績キー = s.競走成績キー
  WHERE s.確定単勝人気順位 <= 3 AND IFNULL(s.異常区分, '') NOT IN ('1', '2')),
pairs AS (SELECT a.k AS k, a.u AS x, b.u AS y FROM sel a JOIN sel b ON a.k = b.k AND a.u < b.u),
paid AS (
  SELECT CASE WHEN p.馬連組合せ１ = '0000' THEN
    CASE min(substr(x, -1), substr(y, -1)) || max(substr(x, -1), substr(y, -1))
      WHEN p.枠連組合せ１ THEN p.枠連払戻１ WHEN p.枠連組合せ２ THEN p.枠連払戻２
      WHEN p.枠連組合せ３ THEN p.枠連払戻３ ELSE 0 END
  ELSE
    CASE x || y WHEN p.馬連組合せ１ THEN p.馬連払戻１ WHEN p.馬連組合せ２ THEN p.馬連払戻２
      WHEN p.馬連組合せ３ THEN p.馬連払戻３ ELSE 0 END
  END AS pay
  FROM pairs JOIN D払戻情報データ p ON p.レースキー = pairs.k)
SELECT (SELECT COUNT(DISTINCT k) FROM sel), COUNT(*), SUM(pay > 0), SUM(pay), MAX(pay),
       (SELECT COUNT(*) FROM D払戻情報データ WHERE 馬連組合せ１ = '0000') FROM paid)";

// Three generated years (four races a day, seed 7) with the analyzer started.
struct GeneratedRaces : test::StartedAnalyzer {
  GeneratedRaces() : StartedAnalyzer(KV_RACEGEN_BIN, KV_INIT_STORE_FILE, "--years 3 --races-per-day 4 --seed 7") {}
};

TEST(PairBetGenerated, BoxUmarenMatchesPlainSqlOverThePayoutTable) {
  GeneratedRaces g;
  ASSERT_EQ(g.failure, "");
  AnalysisWindowModel window;
  window.vaSpread3.setColumnCount(cond::kColumnCount);
  window.vaSpread3.setRowCount(2);
  window.vaSpread3.setText(cond::kColName, 1, cond::kExtendedName);
  window.vaSpread3.setText(cond::kColValue, 1, kTopThree);

  // The plain figures.
  sqlite3_stmt* plain = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(g.state.dbMain->handle(), kPlainSql, -1, &plain, nullptr), SQLITE_OK)
      << sqlite3_errmsg(g.state.dbMain->handle());
  ASSERT_EQ(sqlite3_step(plain), SQLITE_ROW);
  const std::int64_t races = sqlite3_column_int64(plain, 0), tickets = sqlite3_column_int64(plain, 1),
                     hits = sqlite3_column_int64(plain, 2), total = sqlite3_column_int64(plain, 3),
                     top = sqlite3_column_int64(plain, 4), wakurenRaces = sqlite3_column_int64(plain, 5);
  sqlite3_finalize(plain);
  ASSERT_GT(hits, 100);
  // Races where only 枠連 was sold (the generator's earliest years) take the 枠連 branch of both sides.
  RecordProperty("wakurenOnlyRaces", std::to_string(wakurenRaces));

  // The scan's records.
  const std::string statement = funSqlCreateUma(g.state, window, 1);
  ScanRows rows(g.state, g.ui, statement, RunnerColumns::PairBet);
  ASSERT_TRUE(rows.next());
  PairScanOptions options;
  PairBetScan scan(g.state, g.ui, rows, options);
  ASSERT_TRUE(scan.run());
  const auto& umaren = collectionOf(scan.counter().collections(), UmarenBet::Umaren).records();
  ASSERT_EQ(umaren.size(), 1u);
  EXPECT_EQ(umaren[0]->Race, races);
  EXPECT_EQ(umaren[0]->Tensu, tickets);
  EXPECT_EQ(umaren[0]->Teki, hits);
  EXPECT_EQ(umaren[0]->Hai, total);
  EXPECT_EQ(umaren[0]->Max, top);

  // The same through the analysis command, as the result grid shows it.
  window.setAnalysisKind(AnalysisKind::PairBox);
  ASSERT_TRUE(subBunseki(g.state, window, g.ui, true));
  EXPECT_EQ(window.vaSpread2.text(3 + 3, 1), std::to_string(tickets));  // 購入点数
  EXPECT_EQ(window.vaSpread2.text(3 + 4, 1), std::to_string(hits));     // 的中件数
  for (const auto& entry : errorLogger().entries())
    EXPECT_TRUE(entry.notice) << entry.procedure << " " << entry.error.description;
}

}  // namespace
}  // namespace kv::analyzer
