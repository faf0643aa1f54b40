#pragma once
// The stallions: sires of the runners and sires of their dams. Each passes
// on a quality, a turf or dirt leaning and a best distance to its foals, so
// pedigree items say something about the results.

#include <vector>

#include "tools/kvracegen/name_factory.h"
#include "tools/kvracegen/rng.h"
#include "tools/kvracegen/world.h"

namespace kv::racegen {

class StallionBook {
 public:
  StallionBook(NameFactory& names, Rng rng) : names_(names), rng_(rng) {}

  // Stallions standing before the first foals of the data were born.
  void populate(int firstFoalYear);
  // New stallions of a foal crop year (called once per year, in order).
  void addYoungStallions(int foalYear);

  // Sire of a foal born in `foalYear`: a stallion aged 4-22 then, the better
  // ones more often. Sire of its dam: an older stallion.
  int chooseSire(int foalYear);
  int chooseDamSire(int foalYear);

  std::vector<Sire>& sires() { return sires_; }
  const std::vector<Sire>& sires() const { return sires_; }

 private:
  Sire newStallion(int birthYear);
  int choose(int foalYear, int minAge, int maxAge, double preference);

  NameFactory& names_;
  Rng rng_;
  std::vector<Sire> sires_;
  int lastCropYear_ = 0;
};

}  // namespace kv::racegen
