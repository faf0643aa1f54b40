/*
 * Simulates the stock of horses that races draw their fields from. All horses stay in horses_ for
 * good, so an index remains valid, while pools_ lists the indices of those not retired, by class.
 * chooseField draws from the pools and creates newcomers when they run short; recordRun then
 * promotes, rests or retires the runners, and the start-of-season and meeting-block steps clear
 * out the rest. The draws share one random generator, so changing their order changes everything
 * generated afterwards.
 */
#include "tools/kvracegen/horse_population.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/kvracegen/civil_date.h"

namespace kv::racegen {

namespace {

// Relative weights, adding up to 100.
const std::vector<std::pair<const char*, double>> kCoatColours = {
    {"03", 40}, {"01", 25}, {"04", 18}, {"07", 7}, {"05", 5}, {"02", 3}, {"06", 1.5}, {"08", 0.5}};

int ageIn(const Horse& h, int year) { return year - h.birthYear; }

}  // namespace

int HorsePopulation::createHorse(int birthYear, int day) {
  Horse h;
  const int serial = ++serialOfYear_[birthYear];
  char buffer[16];
  // Two digits of the year, a fixed 1 and the serial within that year: the seventh foal of 2022
  // becomes 22100007.
  std::snprintf(buffer, sizeof buffer, "%02d1%05d", birthYear % 100, serial);
  h.registration = buffer;
  h.name = names_.horseName();
  h.damName = names_.horseName();
  h.birthYear = birthYear;
  h.birthDay = dayNumber({birthYear, 2, 1}) + rng_.below(120);
  h.sex = rng_.chance(0.52) ? '1' : '2';
  if (h.sex == '1' && rng_.chance(0.12)) h.geldingAge = rng_.between(3, 6);
  h.sire = stallions_.chooseSire(birthYear);
  h.damSire = stallions_.chooseDamSire(birthYear);
  const Sire& sire = stallions_.sires()[h.sire];
  ++stallions_.sires()[h.sire].foals;
  h.trainer = people_.chooseTrainer();
  std::vector<double> colourWeights;
  for (auto& c : kCoatColours) colourWeights.push_back(c.second);
  h.coatColour = kCoatColours[rng_.weighted(colourWeights)].first;
  h.region = names_.region();
  const double style = rng_.uniform();
  h.style = style < 0.15 ? '1' : style < 0.5 ? '2' : style < 0.85 ? '3' : '4';
  h.ability = rng_.normal(0.0, 0.55) + sire.quality + 0.1 * stallions_.sires()[h.damSire].quality;
  h.turfAptitude = 0.7 * sire.turfBias + rng_.normal(0.0, 0.6);
  // Fillies lean 100 metres shorter; the clamp keeps extreme draws within 1000 to 3400.
  h.bestDistance = std::clamp(sire.bestDistance + rng_.normal(0.0, 250.0) - (h.sex == '2' ? 100.0 : 0.0), 1000.0, 3400.0);
  h.baseWeight = static_cast<int>(std::lround(rng_.normal(h.sex == '2' ? 462.0 : 482.0, 24.0)));
  h.readyDay = day;
  horses_.push_back(h);
  const int index = static_cast<int>(horses_.size()) - 1;
  addToPool(index);
  return index;
}

void HorsePopulation::addToPool(int h) {
  auto& pool = pools_[static_cast<int>(horses_[h].horseClass)];
  horses_[h].poolSlot = static_cast<int>(pool.size());
  pool.push_back(h);
}

// Moves the last entry into the gap, so no search or shifting is needed. The horse must still have
// the class whose pool it is in. Slot -1 is set last because, when the horse is itself the last
// entry, the line for the moved horse writes to it too.
void HorsePopulation::removeFromPool(int h) {
  auto& pool = pools_[static_cast<int>(horses_[h].horseClass)];
  const int slot = horses_[h].poolSlot;
  const int last = pool.back();
  pool[slot] = last;
  horses_[last].poolSlot = slot;
  pool.pop_back();
  horses_[h].poolSlot = -1;
}

void HorsePopulation::retire(int h) {
  // A second call would otherwise use slot -1.
  if (horses_[h].retired) return;
  removeFromPool(h);
  horses_[h].retired = true;
}

bool HorsePopulation::eligible(const Horse& h, const RacePlan& plan, int year, int readyBy) const {
  if (h.retired || h.readyDay > readyBy) return false;
  const int age = ageIn(h, year);
  return age >= plan.minAge && age <= plan.maxAge && age <= 9;
}

// Multiplies a surface share by a distance factor. Neutral aptitude gives 0.5 and a gap of 500
// metres about 0.37, together 0.18; the floor of 0.05 leaves even a misfit some chance.
double HorsePopulation::suitability(const Horse& h, const RacePlan& plan) const {
  const double turf = 1.0 / (1.0 + std::exp(-2.0 * h.turfAptitude));
  const double surface = plan.surface == '1' ? turf : 1.0 - turf;
  const double gap = (plan.distance - h.bestDistance) / 500.0;
  return std::max(0.05, surface * std::exp(-gap * gap));
}

void HorsePopulation::collect(std::vector<int>& chosen, int poolIndex, const RacePlan& plan, const RaceDay& day,
                              int readyBy, bool bySuitability) {
  auto& pool = pools_[poolIndex];
  const int size = static_cast<int>(pool.size());
  if (size == 0) return;
  // A random start with wrap-around looks at each pool entry once at most, without favouring the
  // front of the pool.
  const int start = rng_.below(size);
  for (int k = 0; k < size && static_cast<int>(chosen.size()) < plan.targetField; ++k) {
    const int h = pool[(start + k) % size];
    Horse& horse = horses_[h];
    // The declared day bars a horse from a second race that day and from being picked again by a
    // later pass.
    if (horse.declaredDay == day.day || !eligible(horse, plan, day.year, readyBy)) continue;
    if (plan.debut && horse.starts > 0) continue;
    if (bySuitability && !rng_.chance(suitability(horse, plan))) continue;
    horse.declaredDay = day.day;
    chosen.push_back(h);
  }
}

std::vector<int> HorsePopulation::chooseField(const RacePlan& plan, const RaceDay& day) {
  std::vector<int> chosen;
  const int cls = static_cast<int>(plan.horseClass);
  if (plan.debut) {
    // Debut races are made of horses that have not run: mostly new ones.
    collect(chosen, cls, plan, day, day.day, false);
    while (static_cast<int>(chosen.size()) < plan.targetField) {
      // Creating a horse can reallocate horses_, so only the index is kept, never a reference from
      // before the call.
      const int h = createHorse(day.year - plan.minAge, day.day);
      horses_[h].declaredDay = day.day;
      chosen.push_back(h);
    }
    return chosen;
  }
  // The first pass takes horses by their fit for the race; the second fills the remaining places
  // with any eligible ones.
  collect(chosen, cls, plan, day, day.day, true);
  collect(chosen, cls, plan, day, day.day, false);
  if (plan.horseClass == HorseClass::Maiden) {
    // Maidens short of a field: first starters fill it.
    while (static_cast<int>(chosen.size()) < plan.targetField) {
      const int h = createHorse(day.year - plan.minAge, day.day);
      horses_[h].declaredDay = day.day;
      chosen.push_back(h);
    }
    return chosen;
  }
  // Up in class: horses of the class below try their luck.
  if (static_cast<int>(chosen.size()) < std::min(plan.targetField, 10))
    collect(chosen, cls - 1, plan, day, day.day, true);
  // Starts again from the race's own class and goes down, now also accepting horses that would be
  // ready only within 21 days.
  for (int below = cls; below >= 0 && static_cast<int>(chosen.size()) < 5; --below)
    collect(chosen, below, plan, day, day.day + 21, false);
  // Never fewer than five runners: newcomers make up the number.
  while (static_cast<int>(chosen.size()) < 5) {
    const int h = createHorse(day.year - plan.minAge, day.day);
    horses_[h].declaredDay = day.day;
    chosen.push_back(h);
  }
  return chosen;
}

void HorsePopulation::seedInitial(int year, int day) {
  const int counts[] = {1500, 1500, 900, 600, 700};
  for (int c = 0; c < 5; ++c) {
    for (int i = 0; i < counts[c]; ++i) {
      const int age = rng_.between(c == 0 ? 3 : 3, c == 0 ? 3 : 6);
      const int h = createHorse(year - age, day);
      Horse& horse = horses_[h];
      // createHorse has already pooled the horse under its initial class, so it has to leave that
      // pool before the class changes.
      removeFromPool(h);
      horse.horseClass = static_cast<HorseClass>(c);
      horse.wins = c;
      horse.starts = c + rng_.between(2, 10);
      horse.ability += 0.25 * c;
      horse.readyDay = day + rng_.below(60);
      addToPool(h);
    }
  }
}

void HorsePopulation::recordRun(int h, int day, int year, bool won, int bodyWeight, const PastRun& run) {
  Horse& horse = horses_[h];
  ++horse.starts;
  horse.lastRunDay = day;
  horse.lastBodyWeight = bodyWeight;
  // Newest run first, with five kept at most.
  horse.recent.insert(horse.recent.begin(), run);
  if (horse.recent.size() > 5) horse.recent.pop_back();
  if (won) {
    ++horse.wins;
    if (horse.horseClass != HorseClass::Open) {
      // Both pool calls look up the current class, so the change must stand between them.
      removeFromPool(h);
      horse.horseClass = static_cast<HorseClass>(static_cast<int>(horse.horseClass) + 1);
      addToPool(h);
    }
  }
  // Rest before the next run; now and then a long lay-off.
  int rest = 14 + static_cast<int>(rng_.exponential(22.0));
  if (rng_.chance(0.06)) rest = rng_.between(90, 300);
  horse.readyDay = day + rest;

  // The chances add up: at eight years 0.02 + 0.06 + 0.12 + 0.25 = 0.45 after each run.
  const int age = ageIn(horse, year);
  double leave = 0.02;
  if (age >= 6) leave += 0.06;
  if (age >= 7) leave += 0.12;
  if (age >= 8) leave += 0.25;
  if (horse.horseClass == HorseClass::Maiden && horse.starts >= 8) leave += 0.10;
  if (horse.horseClass != HorseClass::Maiden && horse.starts >= 25) leave += 0.05;
  if (rng_.chance(leave)) retire(h);
}

// A scratch only delays the horse; it counts neither as a start nor as a last run.
void HorsePopulation::recordScratch(int h, int day) { horses_[h].readyDay = day + rng_.between(10, 30); }

void HorsePopulation::startSeason(int year) {
  for (int h = 0; h < static_cast<int>(horses_.size()); ++h) {
    Horse& horse = horses_[h];
    if (horse.retired) continue;
    if (ageIn(horse, year) >= 10) {
      retire(h);
      continue;
    }
    // Runs for horses still active only; one whose trainer has retired moves to the successor.
    if (people_.trainers()[horse.trainer].retiredDay >= 0) horse.trainer = people_.successor(horse.trainer);
  }
}

void HorsePopulation::startMeetingBlock(const RaceDay& day) {
  for (int h = 0; h < static_cast<int>(horses_.size()); ++h) {
    Horse& horse = horses_[h];
    if (horse.retired) continue;
    // Three-year-old maidens have no races left from October; horses the
    // calendar has had no room for since half a year leave as well.
    const bool maidenTooOld = horse.horseClass == HorseClass::Maiden && ageIn(horse, day.year) >= 3 && day.block >= 9;
    if (maidenTooOld || horse.readyDay < day.day - 180) retire(h);
  }
}

// The change to '3' is stored, so a later call for an earlier year would still return it; ask in
// order of time.
char HorsePopulation::sexAt(int h, int year) {
  Horse& horse = horses_[h];
  if (horse.sex == '1' && horse.geldingAge > 0 && ageIn(horse, year) >= horse.geldingAge) horse.sex = '3';
  return horse.sex;
}

int HorsePopulation::bodyWeightToday(int h, int day, int year) {
  const Horse& horse = horses_[h];
  const int age = ageIn(horse, year);
  const int month = civilDate(day).month;
  double growth = 0.0;
  // Two-year-olds are 24 below their base weight in June and 12 below in December.
  if (age == 2) growth = -24.0 + 2.0 * (month - 6);
  if (age == 3) growth = -10.0 + 0.8 * month;
  double weight = horse.baseWeight + growth;
  // Leaning on the last weight keeps changes between runs moderate; without an earlier run it is
  // skipped.
  if (horse.lastBodyWeight > 0) weight = 0.6 * weight + 0.4 * horse.lastBodyWeight;
  weight += rng_.normal(0.0, 5.0);
  // Rounds to an even number: 471.3 becomes 472.
  return 2 * static_cast<int>(std::lround(weight / 2.0));
}

}  // namespace kv::racegen
