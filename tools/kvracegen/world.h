#pragma once
// The people and horses of the simulated racing world. Strength figures are
// in logit units: a runner's chance to win is a softmax of its strengths.

#include <array>
#include <string>
#include <vector>

namespace kv::racegen {

// Horse classes by wins, as races are restricted.
enum class HorseClass { Maiden = 0, OneWin = 1, TwoWins = 2, ThreeWins = 3, Open = 4 };

struct Sire {
  std::string code;        // 種牡馬コード, 5 digits
  std::string name;
  std::string line;        // 系統
  int birthYear = 0;
  double quality = 0.0;    // passed on to the foals' ability
  double turfBias = 0.0;   // > 0 foals prefer turf
  double bestDistance = 1800.0;
  int foals = 0;           // foals that raced, for 種牡馬マスタ
};

struct Person {
  std::string code;        // 5 digits
  std::string name;
  bool west = false;       // 栗東 (true) or 美浦
  double skill = 0.0;      // strength added to the rides or the trainees
  int birthYear = 0;
  int licenceYear = 0;     // first year of the licence
  int retiredDay = -1;     // day number of the 抹消, -1 while active
  // Running tallies for the jockey's expected rates.
  int rides = 0;
  int wins = 0;
  int top2 = 0;
  int top3 = 0;
};

// One past run as a later card refers to it.
struct PastRun {
  std::string resultKey;   // 競走成績キー
  std::string raceKey;     // レースキー
  float timeDeviation = 0.0f;
  bool hasDeviation = false;
};

struct Horse {
  // Career state, first: the field draw scans these for thousands of horses.
  int readyDay = 0;          // first day it may run again
  int declaredDay = -1;      // day of its latest declaration (one race a day)
  int birthYear = 0;
  int starts = 0;
  int wins = 0;
  bool retired = false;
  HorseClass horseClass = HorseClass::Maiden;
  int lastRunDay = -1;       // -1 before the first start
  int lastBodyWeight = 0;
  int poolSlot = -1;         // position in its class pool
  double ability = 0.0;
  double turfAptitude = 0.0;
  double bestDistance = 1800.0;

  std::string registration;  // 血統登録番号, 8 characters
  std::string name;
  std::string damName;
  char sex = '1';            // '1' 牡, '2' 牝, '3' セン
  int geldingAge = 0;        // age at which a colt is gelded, 0 = never
  int birthDay = 0;          // day number
  int sire = 0;              // index into the sires
  int damSire = 0;
  int trainer = 0;           // index into the trainers
  std::string coatColour;    // 毛色 code
  std::string region;        // 産地
  char style = '2';          // 脚質 '1' 逃げ … '4' 追込
  int baseWeight = 470;      // body weight in kg at maturity
  std::vector<PastRun> recent;  // newest first, at most five
};

}  // namespace kv::racegen
