#pragma once
// The races of one course on one day: maidens in the morning, the winners'
// classes in the afternoon, the day's main race as race 11, with surfaces,
// distances, conditions, names and the field size aimed at.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tools/kvracegen/name_factory.h"
#include "tools/kvracegen/race_calendar.h"
#include "tools/kvracegen/rng.h"
#include "tools/kvracegen/world.h"

namespace kv::racegen {

struct RacePlan {
  int raceNumber = 1;
  char surface = '1';
  int distance = 1600;
  HorseClass horseClass = HorseClass::Maiden;
  bool debut = false;          // 新馬: first starters only
  std::string classCode;       // 条件
  std::string ageCode;         // 年齢条件
  int minAge = 2, maxAge = 2;  // ages allowed by the age condition
  char grade = '6';
  bool handicap = false;
  std::string name;
  int targetField = 16;
  int postMinutes = 600;       // minutes after midnight
};

class RaceProgram {
 public:
  RaceProgram(NameFactory& names, Rng rng) : names_(names), rng_(rng) {}

  // Plans for `racesPerDay` races; with fewer than twelve the day keeps an
  // even spread of the twelve-race day, its main race included.
  std::vector<RacePlan> plan(const RaceDay& day, int courseIndex, int racesPerDay);

 private:
  RacePlan planSlot(const RaceDay& day, int courseIndex, int slot);
  int chooseDistance(const std::string& courseCode, char surface, int lowest, int highest);
  std::string specialName(const RaceDay& day, int courseIndex, int slot, bool graded);

  NameFactory& names_;
  Rng rng_;
  // A named race keeps its name year after year.
  std::map<std::tuple<std::string, int, int, int>, std::string> namedRaces_;
};

}  // namespace kv::racegen
