#pragma once
// The horses in training: foals come of age for debut races, winners move up
// a class, the rest wait out their rest between runs, and horses retire with
// age, lack of success or an empty calendar. Fields are drawn from the class
// pools, preferring horses whose surface and distance suit the race.

#include <array>
#include <map>
#include <vector>

#include "tools/kvracegen/name_factory.h"
#include "tools/kvracegen/people_roster.h"
#include "tools/kvracegen/race_calendar.h"
#include "tools/kvracegen/race_program.h"
#include "tools/kvracegen/rng.h"
#include "tools/kvracegen/stallion_book.h"
#include "tools/kvracegen/world.h"

namespace kv::racegen {

class HorsePopulation {
 public:
  HorsePopulation(NameFactory& names, StallionBook& stallions, PeopleRoster& people, Rng rng)
      : names_(names), stallions_(stallions), people_(people), rng_(rng) {}

  // Horses for a race, between 5 and the plan's target, none running twice
  // on a day.
  std::vector<int> chooseField(const RacePlan& plan, const RaceDay& day);

  // After the race: a run (finish 1 = a win) or a scratch.
  void recordRun(int horse, int day, int year, bool won, int bodyWeight, const PastRun& run);
  void recordScratch(int horse, int day);

  // Horses already in training when the simulation starts, in every class.
  void seedInitial(int year, int day);

  // Season and meeting turns: retirements and trainer successions.
  void startSeason(int year);
  void startMeetingBlock(const RaceDay& day);

  // Sex on a day: colts may have been gelded by then.
  char sexAt(int horse, int year);
  // Body weight the horse shows on race day.
  int bodyWeightToday(int horse, int day, int year);

  Horse& horse(int i) { return horses_[i]; }
  const std::vector<Horse>& horses() const { return horses_; }

 private:
  int createHorse(int birthYear, int day);
  void addToPool(int h);
  void removeFromPool(int h);
  void retire(int h);
  bool eligible(const Horse& h, const RacePlan& plan, int year, int readyBy) const;
  double suitability(const Horse& h, const RacePlan& plan) const;
  void collect(std::vector<int>& chosen, int poolIndex, const RacePlan& plan, const RaceDay& day, int readyBy,
               bool bySuitability);

  NameFactory& names_;
  StallionBook& stallions_;
  PeopleRoster& people_;
  Rng rng_;
  std::vector<Horse> horses_;
  std::array<std::vector<int>, 5> pools_;
  std::map<int, int> serialOfYear_;
};

}  // namespace kv::racegen
