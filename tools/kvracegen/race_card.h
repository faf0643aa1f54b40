#pragma once
// One simulated race as the race tables record it: the race, its runners
// (declarations, the service's marks and figures, just-before-race
// information and results) and its payouts.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kv::racegen {

struct RaceInfo {
  std::string raceKey;      // course 2, year 2, meeting 1, day 1 (hex), race 2
  std::string date;         // yyyymmdd
  int day = 0;              // day number
  std::string courseCode;   // 01 … 10
  int meeting = 1;          // 開催回
  int meetingDay = 1;       // 開催日目
  int raceNumber = 1;
  std::string postTime;     // yyyy/mm/dd hh:nn:ss
  int distance = 1600;
  char surface = '1';       // '1' 芝, '2' ダート
  char going = '1';         // 馬場状態 '1' 良 … '4' 不良
  char weather = '1';       // 天候 '1' 晴 … '5' 雪
  std::string classCode;    // 条件: 01 新馬 … 06 オープン
  std::string ageCode;      // 年齢条件: 12 2歳, 13 3歳, 14 3歳以上, 15 4歳以上
  char grade = '6';         // '1' G1, '2' G2, '3' G3, '4' L, '5' 特別, '6' 一般
  std::string name;
  int declared = 0;         // 頭数
};

// The abnormal-result codes of 異常区分.
inline constexpr char kNormal = '0';
inline constexpr char kScratched = '1';  // 取消
inline constexpr char kExcluded = '2';   // 除外
inline constexpr char kPulledUp = '3';   // 中止: ran, no placing

struct Runner {
  int horse = 0;
  // Names and codes as the tables record them (copied, so the tables can be
  // written while the simulation goes on).
  std::string registration, horseName;
  char style = '2';
  std::string jockeyCode, jockeyName, riderCode, riderName, trainerCode, trainerName;
  bool trainerWest = false;
  std::string number;       // 馬番 "01"
  char bracket = '1';       // 枠番
  std::string resultKey;    // 競走成績キー: registration + date
  int age = 2;
  char sex = '1';
  double carried = 55.0;    // 斤量
  int jockey = 0;           // declared jockey
  int rider = 0;            // who actually rode (a late change differs)
  int trainer = 0;
  int bodyWeight = 470;
  std::optional<int> weightChange;  // none for a first start
  std::optional<int> rotation;      // days since the last run, none for a first start
  char abnormal = kNormal;
  std::array<std::string, 5> previousResultKeys;  // newest first; empty when fewer runs
  std::array<std::string, 5> previousRaceKeys;

  // Strength (logit units): known before the race, the day's form, the sum.
  double known = 0.0;
  double form = 0.0;
  double strength = 0.0;
  double marketShare = 0.0;  // share of the win pool (0 for a scratched runner)
  double baseShare = 0.0;    // the service's estimated win chance

  // The service's marks (codes '0' 消, '1' ◎ … '6' ▽, ' ' none) and figures.
  char markTotal = ' ', markInfo = ' ', markJockey = ' ', markQpt = ' ';
  char markSurge = '0';      // 激走印: '1' ☆
  double baseOdds = 0.0;
  int basePopularity = 0;
  std::optional<double> infoIndex;
  double qptIndex = 0.0, qptGap = 0.0;
  int goalRank = 0;
  double goalGap = 0.0;
  std::optional<double> jockeyWin, jockeyTop2, jockeyTop3;

  // Just-before-race information.
  char lateOddsMark = ' ';
  std::optional<double> lateOddsIndex;
  char paddockMark = ' ';
  std::optional<double> paddockIndex;
  std::string gearChange = "00";

  // Results.
  std::optional<int> finish;
  double time = 0.0;        // seconds
  double margin = 0.0;      // seconds behind the winner; the winner's is minus its lead
  int lastThreeFurlongs = 0;  // 0.1 s
  int fourthCorner = 0;
  double winOdds = 0.0;
  double placeOdds = 0.0;
  int popularity = 0;
  std::optional<double> timeDeviation, finishDeviation;      // of this run
  std::optional<double> averageDeviation, bestDeviation;     // of the runs before

  bool started() const { return abnormal != kScratched && abnormal != kExcluded; }
};

// One paid combination: its text as stored and the yen per 100-yen ticket.
struct Paid {
  std::string combination;
  int yen = 0;
};

struct RacePayouts {
  std::vector<Paid> win, place, bracket, quinella, wide, exacta, trio;
  bool bracketSold = true, quinellaSold = true, wideSold = true, exactaSold = true, trioSold = true;
};

struct SimulatedRace {
  RaceInfo info;
  std::vector<Runner> runners;
  RacePayouts payouts;
};

}  // namespace kv::racegen
