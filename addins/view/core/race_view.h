#pragma once
// One race as KVView shows it: the heading, every runner with marks, base
// odds, popularity and (once run) result, and the payouts of every bet kind.
// Today's card comes from the T tables, past races from the D tables.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/db/connection.h"

namespace kv::view {

// Titles of the runner columns, in the order of RunnerLine::cells.
inline constexpr std::array<const char*, 18> kRunnerColumnTitles = {
    "枠", "馬番", "馬名", "性齢", "斤量", "騎手", "総合印", "情報印", "騎手印", "ＱＰＴ印", "激走印",
    "基準オッズ", "基準人気", "着順", "タイム", "着差", "上がり３Ｆ", "単勝オッズ"};
inline constexpr std::size_t kRunnerColumnCount = kRunnerColumnTitles.size();

struct RaceHeading {
  std::string raceKey;
  bool today = false;      // from the T tables
  std::string date;        // "2024/05/12"
  std::string course;      // "東京"
  std::string meeting;     // "2回8日"
  std::string raceNumber;  // "11R"
  std::string raceName;
  std::string distance;    // "芝1600m"
  std::string going;       // 馬場状態: "良"
  std::string weather;     // "晴"
  std::string conditions;  // class, age and grade: "３歳以上 オープン Ｇ１"
  std::string runnerCount; // "16頭"

  // Two lines: where and when, then the race itself.
  std::string firstLine() const;
  std::string secondLine() const;
};

struct RunnerLine {
  std::array<std::string, kRunnerColumnCount> cells;
};

struct PayoutLine {
  std::string kind;         // "単勝", "馬連", …
  std::string combination;  // "03", "03-07", "03→07"
  long amount = 0;          // yen per 100-yen stake
};

struct RaceView {
  RaceHeading heading;
  std::vector<RunnerLine> runners;
  std::vector<PayoutLine> payouts;
};

// The race of raceKey, from today's tables when they hold it, else from the
// past ones; nothing when neither does. Code columns (芝ダ, 馬場状態, …) are
// shown by the labels of the catalog items that select them. Throws SqlError
// when the store cannot be read.
std::optional<RaceView> loadRaceView(db::Connection& store, const Catalog& catalog, const std::string& raceKey);

// A result column's combination text as people read it: "0307" → "03-07",
// "37" (枠連) → "3-7", ordered bets with "→".
std::string combinationText(const std::string& raw, std::size_t partWidth, bool ordered);

// 走破タイム in seconds as "1:35.3".
std::string raceTimeText(double seconds);

}  // namespace kv::view
