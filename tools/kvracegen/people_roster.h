#pragma once
// Jockeys and trainers: licences issued and withdrawn season by season (a
// withdrawn licence is the 登録 "抹消" of the code tables), the courses the
// jockeys ride at on a day, and who rides which runner.

#include <vector>

#include "tools/kvracegen/name_factory.h"
#include "tools/kvracegen/rng.h"
#include "tools/kvracegen/world.h"

namespace kv::racegen {

class PeopleRoster {
 public:
  PeopleRoster(NameFactory& names, Rng rng) : names_(names), rng_(rng) {}

  // Before the first season: the people already licensed.
  void populate(int firstYear);
  // At the start of each later season: retirements (on the last day of the
  // old season) and new licences.
  void startSeason(int year, int lastDayOfOldSeason);

  // Spreads the active jockeys over the day's courses (index 0 … count-1).
  void assignJockeys(int courseCount);
  // `count` different jockeys of that course for a race, the busier (better)
  // ones more often; ordered best first.
  std::vector<int> chooseJockeys(int course, int count);
  // A jockey of the course that does not ride in the race (a late change).
  int substitute(int course, const std::vector<int>& riding);
  // An active trainer for a new horse; west or east as drawn.
  int chooseTrainer();
  // The trainer that takes over a retired trainer's horses.
  int successor(int trainer);

  // Weight allowance (kg) an apprentice claims.
  int allowance(int jockey) const;

  std::vector<Person>& jockeys() { return jockeys_; }
  std::vector<Person>& trainers() { return trainers_; }
  const std::vector<Person>& jockeys() const { return jockeys_; }
  const std::vector<Person>& trainers() const { return trainers_; }

 private:
  Person newJockey(int year, bool veteran);
  Person newTrainer(int year, bool veteran);

  NameFactory& names_;
  Rng rng_;
  std::vector<Person> jockeys_, trainers_;
  std::vector<std::vector<int>> jockeysAtCourse_;
  int currentYear_ = 0;
};

}  // namespace kv::racegen
