/*
 * Builds the pool of stallions and draws sires and dam sires from it. populate() comes first, as
 * it sets the year from which choose() adds young stallions. Results are indexes into sires_,
 * which only grows, so they stay valid.
 */
#include "tools/kvracegen/stallion_book.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace kv::racegen {

namespace {
constexpr std::array<std::string_view, 10> kLines = {
    "ヘイルトゥリーズン系", "ノーザンダンサー系", "ミスタープロスペクター系", "ナスルーラ系", "ネイティヴダンサー系",
    "ロベルト系",           "ハンプトン系",       "マンノウォー系",           "ダマスカス系", "トウルビヨン系"};
}

Sire StallionBook::newStallion(int birthYear) {
  Sire s;
  char buffer[16];
  // The code comes from the pool size, so a new stallion must be appended before the next is made.
  std::snprintf(buffer, sizeof buffer, "%05d", 10001 + static_cast<int>(sires_.size()));
  s.code = buffer;
  s.name = names_.horseName();
  s.line = std::string(kLines[static_cast<std::size_t>(rng_.below(static_cast<int>(kLines.size())))]);
  s.birthYear = birthYear;
  s.quality = rng_.normal(0.0, 0.25);
  s.turfBias = rng_.normal(0.0, 0.8);
  s.bestDistance = std::clamp(rng_.normal(1800.0, 350.0), 1100.0, 2800.0);
  return s;
}

void StallionBook::populate(int firstFoalYear) {
  // Ages 4 to 30 at the first crop, so there are sires and dam sires.
  for (int age = 4; age <= 30; ++age) {
    // Ages 4 to 22 give 19 × 4 = 76 stallions and ages 23 to 30 give 8 × 2 = 16, together 92.
    const int count = age <= 22 ? 4 : 2;
    for (int i = 0; i < count; ++i) sires_.push_back(newStallion(firstFoalYear - age));
  }
  lastCropYear_ = firstFoalYear;
}

void StallionBook::addYoungStallions(int foalYear) {
  // Catches up on skipped years and adds nothing for a year already covered.
  while (lastCropYear_ < foalYear) {
    ++lastCropYear_;
    for (int i = 0; i < 4; ++i) sires_.push_back(newStallion(lastCropYear_ - 4));
  }
}

int StallionBook::choose(int foalYear, int minAge, int maxAge, double preference) {
  addYoungStallions(foalYear);
  std::vector<double> weights(sires_.size(), 0.0);
  for (std::size_t i = 0; i < sires_.size(); ++i) {
    const int age = foalYear - sires_[i].birthYear;
    // With preference 6, a quality of 0.25 weighs exp(1.5), about 4.5 times a quality of 0; with
    // preference 2 only about 1.6 times.
    if (age >= minAge && age <= maxAge) weights[i] = std::exp(preference * sires_[i].quality);
  }
  return rng_.weighted(weights);
}

// Age counts in the year before the birth: for a foal of 2020, sires born 1997 to 2015 qualify.
int StallionBook::chooseSire(int foalYear) { return choose(foalYear - 1, 4, 22, 6.0); }

int StallionBook::chooseDamSire(int foalYear) { return choose(foalYear - 1, 12, 35, 2.0); }

}  // namespace kv::racegen
