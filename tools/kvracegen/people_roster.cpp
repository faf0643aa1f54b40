/*
 * Keeps the jockeys and trainers going over the seasons and draws from them for the races. Both
 * vectors only grow here: a retired person stays in place with retiredDay set, so the indices that
 * other code holds remain valid. populate comes first, startSeason then retires and refills, and
 * assignJockeys has to run before chooseJockeys or substitute, which read the course lists it
 * builds. The draws share one rng_, so adding or reordering a draw changes the people and rides
 * that follow.
 */
#include "tools/kvracegen/people_roster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kv::racegen {

namespace {

std::string code(int serial) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%05d", serial);
  return buffer;
}

bool active(const Person& p) { return p.retiredDay < 0; }

}  // namespace

// The code comes from the current vector size, so the result must be appended before the next
// jockey is made, or two would share a code.
Person PeopleRoster::newJockey(int year, bool veteran) {
  Person p;
  p.code = code(1001 + static_cast<int>(jockeys_.size()));
  p.name = names_.personName();
  p.west = rng_.chance(0.5);
  p.licenceYear = veteran ? year - rng_.between(1, 22) : year;
  p.birthYear = p.licenceYear - rng_.between(18, 20);
  p.skill = rng_.normal(0.0, 1.0);
  return p;
}

Person PeopleRoster::newTrainer(int year, bool veteran) {
  Person p;
  p.code = code(1001 + static_cast<int>(trainers_.size()));
  p.name = names_.personName();
  p.west = rng_.chance(0.5);
  p.licenceYear = veteran ? year - rng_.between(1, 30) : year;
  p.birthYear = p.licenceYear - rng_.between(30, 45);
  p.skill = rng_.normal(0.0, 1.0);
  return p;
}

void PeopleRoster::populate(int firstYear) {
  currentYear_ = firstYear;
  for (int i = 0; i < 140; ++i) jockeys_.push_back(newJockey(firstYear, true));
  for (int i = 0; i < 200; ++i) trainers_.push_back(newTrainer(firstYear, true));
}

void PeopleRoster::startSeason(int year, int lastDayOfOldSeason) {
  currentYear_ = year;
  for (auto& j : jockeys_) {
    if (!active(j)) continue;
    const int age = year - j.birthYear;
    const double leave = age >= 50 ? 0.4 : age >= 40 ? 0.12 : 0.02;
    if (rng_.chance(leave)) j.retiredDay = lastDayOfOldSeason;
  }
  for (auto& t : trainers_) {
    if (!active(t)) continue;
    const int age = year - t.birthYear;
    // From 70 on retirement is certain, and the short circuit then skips the draw.
    if (age >= 70 || rng_.chance(0.025)) t.retiredDay = lastDayOfOldSeason;
  }
  const int activeJockeys =
      static_cast<int>(std::count_if(jockeys_.begin(), jockeys_.end(), [](const Person& p) { return active(p); }));
  // At least four join even when nobody is missing, so the number can rise above 140; with 130
  // active, ten plus the draw join.
  const int newcomers = std::max(4, 140 - activeJockeys + rng_.between(0, 2));
  for (int i = 0; i < newcomers; ++i) jockeys_.push_back(newJockey(year, false));
  const int activeTrainers =
      static_cast<int>(std::count_if(trainers_.begin(), trainers_.end(), [](const Person& p) { return active(p); }));
  for (int i = activeTrainers; i < 200; ++i) trainers_.push_back(newTrainer(year, false));
}

// Up to 29 wins give 3 kg, 30 to 49 give 2, 50 to 99 give 1; the claim also ends five calendar
// years after the licence.
int PeopleRoster::allowance(int jockey) const {
  const Person& j = jockeys_[jockey];
  if (currentYear_ - j.licenceYear >= 5 || j.wins >= 100) return 0;
  return j.wins < 30 ? 3 : j.wins < 50 ? 2 : 1;
}

void PeopleRoster::assignJockeys(int courseCount) {
  jockeysAtCourse_.assign(courseCount, {});
  for (int i = 0; i < static_cast<int>(jockeys_.size()); ++i) {
    if (!active(jockeys_[i])) continue;
    // The leading jockeys ride at the two main courses of the day.
    const bool leading = jockeys_[i].skill > 0.8 && courseCount > 2;
    const int choices = leading ? 2 : courseCount;
    jockeysAtCourse_[rng_.below(choices)].push_back(i);
  }
}

std::vector<int> PeopleRoster::chooseJockeys(int course, int count) {
  const std::vector<int>& pool = jockeysAtCourse_[course];
  // Weighted sampling without replacement: the largest keys u^(1/w).
  std::vector<std::pair<double, int>> keyed;
  keyed.reserve(pool.size());
  for (int j : pool) {
    const double weight = std::exp(1.0 * jockeys_[j].skill);
    // log(u)/w sorts like u^(1/w); the lower bound keeps the logarithm finite when u is 0.
    keyed.push_back({std::log(std::max(rng_.uniform(), 1e-300)) / weight, j});
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<std::pair<double, int>> chosen;
  // A course with fewer than `count` jockeys yields a shorter list.
  for (int i = 0; i < count && i < static_cast<int>(keyed.size()); ++i) {
    const int j = keyed[i].second;
    chosen.push_back({jockeys_[j].skill + rng_.normal(0.0, 0.7), j});
  }
  std::sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::vector<int> result;
  for (auto& c : chosen) result.push_back(c.second);
  return result;
}

// Tries 50 random picks, then falls back to the first of `riding`; neither that list nor the
// course's pool may be empty.
int PeopleRoster::substitute(int course, const std::vector<int>& riding) {
  const std::vector<int>& pool = jockeysAtCourse_[course];
  for (int attempt = 0; attempt < 50; ++attempt) {
    const int j = pool[rng_.below(static_cast<int>(pool.size()))];
    if (std::find(riding.begin(), riding.end(), j) == riding.end()) return j;
  }
  return riding.front();
}

int PeopleRoster::chooseTrainer() {
  // Ends only because startSeason keeps active trainers in the vector.
  for (;;) {
    const int t = rng_.below(static_cast<int>(trainers_.size()));
    if (active(trainers_[t])) return t;
  }
}

// Looks for an active trainer on the same side, west or east, and after 1000 misses takes any
// active one.
int PeopleRoster::successor(int trainer) {
  const bool west = trainers_[trainer].west;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int t = rng_.below(static_cast<int>(trainers_.size()));
    if (active(trainers_[t]) && trainers_[t].west == west) return t;
  }
  return chooseTrainer();
}

}  // namespace kv::racegen
