#pragma once
// Runs one race: declares the field (gate draw, jockeys, weights), rates the
// runners, gives the service's marks and figures, the market's win shares,
// the just-before-race information, and the finish with times and margins.
//
// A runner's strength has a part known before the race (ability at its age,
// how the surface and distance suit it, jockey, trainer, weight, freshness)
// and the day's form. The win chances are a softmax of strength x `beta`;
// the finish order draws Gumbel noise on top (a Plackett-Luce race). The
// market sees the known part and half the form through noise; the service's
// figures see only the known part, through more noise; the paddock sees the
// form. So the market beats the service's figures, and each beats chance.

#include <vector>

#include "tools/kvracegen/horse_population.h"
#include "tools/kvracegen/people_roster.h"
#include "tools/kvracegen/race_calendar.h"
#include "tools/kvracegen/race_card.h"
#include "tools/kvracegen/race_program.h"
#include "tools/kvracegen/rng.h"
#include "tools/kvracegen/stallion_book.h"

namespace kv::racegen {

struct SimulationTuning {
  double beta = 1.72;              // logits per strength unit
  double formSd = 0.25;            // the day's form
  double marketSd = 0.15;          // the market's error on the known part
  double baseSd = 0.10;            // the service's error on the known part
  double marketFormShare = 0.5;    // part of the day's form the market sees
  double baseFormShare = 0.3;      // part of it the service's training reports catch
  double marketFlattening = 0.95;  // below 1: outsiders over-bet, favourites under-bet
  double raceSpread = 0.7;         // races differ in how well strength tells: beta x exp(N(0, raceSpread))
};

struct CourseConditions {
  char weather = '1';
  char turfGoing = '1';
  char dirtGoing = '1';
};

class RaceSimulator {
 public:
  RaceSimulator(HorsePopulation& horses, PeopleRoster& people, Rng rng, SimulationTuning tuning = {})
      : horses_(horses), people_(people), rng_(rng), tuning_(tuning) {}

  // The race without payouts (the caller decides which pools were sold and
  // settles them).
  SimulatedRace simulate(const RacePlan& plan, const RaceDay& day, int courseIndex,
                         const CourseConditions& conditions, const std::vector<int>& field);

  // Weather and going of a course on a day.
  CourseConditions drawConditions(int month);

 private:
  RaceInfo describe(const RacePlan& plan, const RaceDay& day, int courseIndex, const CourseConditions& conditions,
                    int declared);
  void declare(SimulatedRace& race, const RacePlan& plan, const RaceDay& day, int courseIndex,
               const std::vector<int>& field);
  void drawAbnormal(SimulatedRace& race);
  void priceMarkets(SimulatedRace& race);
  void giveMarks(SimulatedRace& race);
  void giveLateInformation(SimulatedRace& race);
  void run(SimulatedRace& race, const RacePlan& plan);
  void expectJockeys(SimulatedRace& race);

  HorsePopulation& horses_;
  PeopleRoster& people_;
  Rng rng_;
  SimulationTuning tuning_;
  std::vector<double> marketStrength_, baseStrength_;
  double raceBeta_ = 1.0;  // beta of the race being run
};

// Rank-based mark of the service: 1 ◎, 2 ○, 3 ▲, 4 注, 5-6 △, 7 ▽, the last
// two of a field of ten or more 消, others none.
char markForRank(int rank, int fieldSize);

}  // namespace kv::racegen
