/*
 * Simulates one race from a plan and a list of horse indices, filling a single SimulatedRace step
 * by step. The runners are declared and rated first, then priced, marked and given late
 * information, and at the end sent round for places, times and sectionals. Two noisy views of a
 * runner's strength, one of the market and one of the service, are kept in members between the
 * pricing and the later steps, as is the race's own beta, so an object works on one race at a
 * time. All draws come from the one generator, so adding, removing or reordering a draw changes
 * the results that follow it.
 */
#include "tools/kvracegen/race_simulator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/kvracegen/civil_date.h"
#include "tools/kvracegen/harville.h"

namespace kv::racegen {

namespace {

// Rounds to the nearest multiple of step, halves away from zero: 2.34 with step 0.1 gives 2.3, and
// 55.3 with step 0.5 gives 55.5.
double roundTo(double value, double step) { return std::round(value / step) * step; }

// Pads below ten only, so 7 gives "07" and 12 gives "12"; race keys and runner numbers rely on the
// fixed width.
std::string twoDigits(int n) {
  std::string s = std::to_string(n);
  return n < 10 ? "0" + s : s;
}

// Valid for 0 to 15: 9 gives '9' and 11 gives 'b'. Callers cap their value at 15 so that it stays
// one character.
char hexDigit(int n) { return n < 10 ? static_cast<char>('0' + n) : static_cast<char>('a' + n - 10); }

// Growth of a horse's ability with age (in strength units).
double growth(int age, int month) {
  // Ages two and three improve month by month: a two-year-old goes from -0.35 in June to -0.11 in
  // December, and a three-year-old from -0.15 in January to 0.07 in December. From six on the
  // value falls again.
  switch (age) {
    case 2: return -0.35 + 0.04 * (month - 6);
    case 3: return -0.15 + 0.02 * (month - 1);
    case 4:
    case 5: return 0.08;
    case 6: return 0.0;
    case 7: return -0.12;
    default: return age > 7 ? -0.25 : -0.4;
  }
}

// Standard time of the distance on the surface and going, before class.
double parTime(int distance, char surface, char going) {
  // Average speed drops as the distance grows: at 1600 m it is 17.9 - 0.96 = 16.94 m/s, about 94.4
  // seconds before the going factor.
  const double speed = 17.9 - 0.6 * distance / 1000.0;  // m/s on good turf
  double time = distance / speed;
  static const double turfGoing[] = {1.0, 1.005, 1.012, 1.02};
  static const double dirtGoing[] = {1.05, 1.047, 1.043, 1.04};
  // Going codes '1' to '4' become table indices 0 to 3, and anything outside is pulled to the
  // nearest end. Softer going slows turf but speeds up dirt, hence the opposite trends of the two
  // tables.
  const int g = std::clamp(going - '1', 0, 3);
  return time * (surface == '1' ? turfGoing[g] : dirtGoing[g]);
}

// A factor on the winner's time, so larger means slower. A maiden race for two-year-olds gets
// 1.008 + 0.005 = 1.013.
double classFactor(const RacePlan& plan) {
  double f = 1.0;
  switch (plan.horseClass) {
    case HorseClass::Maiden: f = 1.008; break;
    case HorseClass::OneWin: f = 1.005; break;
    case HorseClass::TwoWins: f = 1.003; break;
    case HorseClass::ThreeWins: f = 1.0015; break;
    case HorseClass::Open: f = 1.0; break;
  }
  if (plan.maxAge == 2) f += 0.005;
  return f;
}

// Turns strengths into shares that sum to 1. Taking off the top value first makes the largest
// exponent zero, so exp cannot overflow for a positive scale and the sum is at least 1. For
// strengths 1 and 0 at scale 1 the shares are about 0.73 and 0.27.
std::vector<double> softmax(const std::vector<double>& x, double scale) {
  double top = -1e300;
  for (double v : x) top = std::max(top, v);
  std::vector<double> p(x.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) sum += p[i] = std::exp(scale * (x[i] - top));
  for (double& v : p) v /= sum;
  return p;
}

// Ranks (1 = highest value) of the values, ties broken by position.
std::vector<int> ranksOf(const std::vector<double>& values) {
  // Sorts positions rather than values, then inverts the order: values 3, 9, 5 give order 1, 2, 0
  // and so ranks 3, 1, 2.
  std::vector<int> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[a] > values[b]; });
  std::vector<int> rank(values.size());
  for (std::size_t r = 0; r < order.size(); ++r) rank[order[r]] = static_cast<int>(r) + 1;
  return rank;
}

}  // namespace

// Rank 7 is tested before the outsider rule, so the order of the tests matters at the boundary. In
// a field of ten, rank 8 stays blank and ranks 9 and 10 get '0'; in a field of nine, ranks 8 and 9
// are both blank.
char markForRank(int rank, int fieldSize) {
  if (rank == 1) return '1';
  if (rank == 2) return '2';
  if (rank == 3) return '3';
  if (rank == 4) return '4';
  if (rank <= 6) return '5';
  if (rank == 7) return '6';
  if (fieldSize >= 10 && rank >= fieldSize - 1) return '0';
  return ' ';
}

CourseConditions RaceSimulator::drawConditions(int month) {
  CourseConditions c;
  const bool winter = month <= 2 || month == 12;
  const double w = rng_.uniform();
  // One draw picks the weather by cumulative bounds: 55% '1', 30% '2', 10% '3' and the last 5%
  // '4'. In winter the top 1.5% of the range becomes '5' instead.
  c.weather = w < 0.55 ? '1' : w < 0.85 ? '2' : w < 0.95 ? '3' : (winter && w > 0.985) ? '5' : '4';
  const bool wet = c.weather == '3' || c.weather == '4' || c.weather == '5';
  // The shift moves the draw towards softer going. On a wet day turf stays '1' only when the draw
  // is below 0.75 - 0.35 = 0.40, against 0.75 on a dry day.
  auto going = [&](double shift) {
    const double g = rng_.uniform() + shift;
    return g < 0.75 ? '1' : g < 0.9 ? '2' : g < 0.97 ? '3' : '4';
  };
  c.turfGoing = going(wet ? 0.35 : 0.0);
  c.dirtGoing = going(wet ? 0.45 : 0.05);
  return c;
}

// Fills the race header from the plan and the course's day. It has to come before the field is
// declared, since the runners' result keys are built from the date set here.
RaceInfo RaceSimulator::describe(const RacePlan& plan, const RaceDay& day, int courseIndex,
                                 const CourseConditions& conditions, int declared) {
  const CourseDay& cd = day.courses[courseIndex];
  RaceInfo info;
  info.day = day.day;
  info.date = dateKey(day.day);
  info.courseCode = cd.courseCode;
  info.meeting = cd.meeting;
  info.meetingDay = cd.meetingDay;
  info.raceNumber = plan.raceNumber;
  // The key is course code, two year digits, meeting and meeting day as one hex digit apiece, and
  // the race number. Course "05" in 2024, meeting 3, day 11, race 7 gives "05243b07". The table
  // writer cuts the race number out by position, so the widths must not change.
  info.raceKey = cd.courseCode + info.date.substr(2, 2) + hexDigit(std::min(cd.meeting, 15)) +
                 hexDigit(std::min(cd.meetingDay, 15)) + twoDigits(plan.raceNumber);
  info.postTime = dateTimeText(day.day, plan.postMinutes);
  info.distance = plan.distance;
  info.surface = plan.surface;
  info.going = plan.surface == '1' ? conditions.turfGoing : conditions.dirtGoing;
  info.weather = conditions.weather;
  info.classCode = plan.classCode;
  info.ageCode = plan.ageCode;
  info.grade = plan.grade;
  info.name = plan.name;
  info.declared = declared;
  return info;
}

// Builds the runners in gate order and rates them in two passes, because the jockeys are handed
// out by a rating that cannot yet include the jockey. Weights are set between the passes, as a
// handicap needs the mean and spread of the whole field. The field must hold at least one horse.
void RaceSimulator::declare(SimulatedRace& race, const RacePlan& plan, const RaceDay& day, int courseIndex,
                            const std::vector<int>& field) {
  const int n = static_cast<int>(field.size());
  const int month = civilDate(day.day).month;

  // Gate draw.
  std::vector<int> gate(field);
  // Fisher-Yates shuffle on a copy, so the caller's field keeps its order. From here on position i
  // means gate number i + 1.
  for (int i = n - 1; i > 0; --i) std::swap(gate[i], gate[rng_.below(i + 1)]);

  // Brackets: eight, the outer ones taking the extra runners.
  std::vector<char> bracket(n);
  {
    const int brackets = std::min(n, 8);
    // With 14 runners base is 1 and extra is 6, so brackets 1 and 2 hold one runner and brackets 3
    // to 8 hold two. With 18, brackets 7 and 8 hold three. Below eight runners there are as many
    // brackets as runners.
    const int base = n / brackets, extra = n % brackets;
    int number = 0;
    for (int b = 1; b <= brackets; ++b) {
      const int size = base + (b > brackets - extra ? 1 : 0);
      for (int k = 0; k < size; ++k) bracket[number++] = static_cast<char>('0' + b);
    }
  }

  race.runners.resize(n);
  std::vector<double> preJockey(n);
  for (int i = 0; i < n; ++i) {
    Runner& r = race.runners[i];
    Horse& h = horses_.horse(gate[i]);
    r.horse = gate[i];
    r.registration = h.registration;
    r.horseName = h.name;
    r.style = h.style;
    r.number = twoDigits(i + 1);
    r.bracket = bracket[i];
    r.resultKey = h.registration + race.info.date;
    r.age = day.year - h.birthYear;
    r.sex = horses_.sexAt(gate[i], day.year);
    r.trainer = h.trainer;
    r.trainerCode = people_.trainers()[h.trainer].code;
    r.trainerName = people_.trainers()[h.trainer].name;
    r.trainerWest = people_.trainers()[h.trainer].west;
    r.bodyWeight = horses_.bodyWeightToday(gate[i], day.day, day.year);
    // Without an earlier weight or run the change and the rotation stay unset, and the penalties
    // below skip them, so a first starter is not judged on its freshness.
    if (h.lastBodyWeight > 0) r.weightChange = r.bodyWeight - h.lastBodyWeight;
    if (h.lastRunDay >= 0) r.rotation = day.day - h.lastRunDay;
    for (std::size_t k = 0; k < h.recent.size(); ++k) {
      r.previousResultKeys[k] = h.recent[k].resultKey;
      r.previousRaceKeys[k] = h.recent[k].raceKey;
    }
    // Averages just the recent runs that have a time deviation. With none, both figures keep their
    // unset state instead of reading as zero.
    double sum = 0.0, best = -1e9;
    int count = 0;
    for (const auto& run : h.recent)
      if (run.hasDeviation) sum += run.timeDeviation, best = std::max<double>(best, run.timeDeviation), ++count;
    if (count > 0) {
      r.averageDeviation = roundTo(sum / count, 0.1);
      r.bestDeviation = roundTo(best, 0.1);
    }

    // The distance gap counts in units of 700 m and costs its square times 0.45: 700 m off the
    // best distance costs 0.45, while 1400 m would cost 1.8 and is capped at 1.2.
    const double distanceGap = (plan.distance - h.bestDistance) / 700.0;
    double known = h.ability + growth(r.age, month);
    // tanh keeps the surface effect within 0.35 either way, and the sign flips on dirt, so a turf
    // horse loses there what it would gain on turf.
    known += 0.35 * std::tanh(h.turfAptitude) * (plan.surface == '1' ? 1.0 : -1.0);
    known -= std::min(1.2, 0.45 * distanceGap * distanceGap);
    known += 0.08 * people_.trainers()[h.trainer].skill;
    if (r.rotation && *r.rotation > 180) known -= 0.15;
    if (r.rotation && *r.rotation < 20) known -= 0.05;
    if (r.weightChange && std::abs(*r.weightChange) >= 12) known -= 0.08;
    preJockey[i] = known;
  }

  // Weights carried: by age and sex, or by ability in a handicap.
  double mean = std::accumulate(preJockey.begin(), preJockey.end(), 0.0) / n;
  double spread = 0.0;
  for (double k : preJockey) spread += (k - mean) * (k - mean);
  // The small addend keeps the handicap division defined when all runners are rated alike;
  // everyone then carries 55.
  spread = std::sqrt(spread / n) + 1e-6;
  for (int i = 0; i < n; ++i) {
    Runner& r = race.runners[i];
    const bool filly = r.sex == '2';
    double carried;
    // The age condition of the race decides first, the runner's own age only in races open to
    // older horses. There a three-year-old carries less than its elders, by three up to block 8
    // and by two later.
    if (plan.maxAge == 2) carried = 55;
    else if (plan.maxAge == 3) carried = 56;
    else if (r.age >= 4) carried = 57;
    else carried = day.block <= 8 ? 54 : 55;
    if (filly) carried -= 2;
    // A handicap replaces the weight worked out above, the filly deduction included. A runner one
    // spread above the mean gets 55 + 2 = 57, and the result stays within 50 to 59.
    if (plan.handicap) carried = std::clamp(roundTo(55.0 + 2.0 * (preJockey[i] - mean) / spread, 0.5), 50.0, 59.0);
    r.carried = carried;
  }

  // Jockeys: the better horses get the better riders, loosely.
  std::vector<double> order(n);
  // The added noise lets a slightly lesser horse overtake a better one in the queue for riders.
  for (int i = 0; i < n; ++i) order[i] = preJockey[i] + rng_.normal(0.0, 0.3);
  const std::vector<int> rank = ranksOf(order);
  const std::vector<int> riders = people_.chooseJockeys(courseIndex, n);
  std::vector<int> riding;
  for (int i = 0; i < n; ++i) {
    Runner& r = race.runners[i];
    // Rank 1 takes the first rider in the list. If there are fewer riders than runners, the last
    // one is used again instead of reading past the end.
    r.jockey = riders[std::min<int>(rank[i] - 1, static_cast<int>(riders.size()) - 1)];
    r.rider = r.jockey;
    riding.push_back(r.jockey);
    // The allowance must come off before the next line, which rates the weight actually carried:
    // 57 costs 0.10 and 53 gains 0.10 against 55.
    if (plan.grade == '6') r.carried -= people_.allowance(r.jockey);
    r.known = preJockey[i] + 0.12 * people_.jockeys()[r.jockey].skill - 0.05 * (r.carried - 55.0);
    r.form = rng_.normal(0.0, tuning_.formSd);
    r.strength = r.known + r.form;
  }
  // Now and then a late change of rider.
  for (auto& r : race.runners) {
    // Only the rider changes here. The declared jockey stays in r.jockey, and the strength already
    // worked out with that jockey is not redone.
    if (rng_.chance(0.01)) r.rider = people_.substitute(courseIndex, riding);
    r.jockeyCode = people_.jockeys()[r.jockey].code;
    r.jockeyName = people_.jockeys()[r.jockey].name;
    r.riderCode = people_.jockeys()[r.rider].code;
    r.riderName = people_.jockeys()[r.rider].name;
  }
}

// A single draw per runner decides: 0.6% scratched, 0.35% excluded, 0.25% pulled up. Once five
// starters are left, further scratches and exclusions are turned back to normal, so a field of six
// loses one at most. Pulling up does not lower the count.
void RaceSimulator::drawAbnormal(SimulatedRace& race) {
  int starters = static_cast<int>(race.runners.size());
  for (auto& r : race.runners) {
    const double u = rng_.uniform();
    char code = kNormal;
    if (u < 0.006) code = kScratched;
    else if (u < 0.0095) code = kExcluded;
    else if (u < 0.012) code = kPulledUp;
    if ((code == kScratched || code == kExcluded) && starters <= 5) code = kNormal;
    if (code == kScratched || code == kExcluded) --starters;
    r.abnormal = code;
  }
}

// Needs the abnormal codes, as the market's shares are spread over the starters alone. The two
// strengths share the known part and differ in how much form they catch and in their noise; later
// steps read them by runner index.
void RaceSimulator::priceMarkets(SimulatedRace& race) {
  const int n = static_cast<int>(race.runners.size());
  marketStrength_.assign(n, 0.0);
  baseStrength_.assign(n, 0.0);
  std::vector<double> market, base(n);
  std::vector<int> startIndex;
  for (int i = 0; i < n; ++i) {
    Runner& r = race.runners[i];
    baseStrength_[i] = r.known + tuning_.baseFormShare * r.form + rng_.normal(0.0, tuning_.baseSd);
    base[i] = baseStrength_[i];
    marketStrength_[i] = r.known + tuning_.marketFormShare * r.form + rng_.normal(0.0, tuning_.marketSd);
    if (r.started()) {
      market.push_back(marketStrength_[i]);
      startIndex.push_back(i);
    }
  }
  // A flattening factor below 1 draws the shares closer together, which lifts outsiders and lowers
  // favourites.
  const double scale = raceBeta_ * tuning_.marketFlattening;
  const std::vector<double> shares = softmax(market, scale);
  for (std::size_t k = 0; k < startIndex.size(); ++k) race.runners[startIndex[k]].marketShare = shares[k];
  // The service prices the whole declared field (it cannot know the scratches).
  const std::vector<double> baseShares = softmax(base, scale);
  const std::vector<int> baseRank = ranksOf(baseShares);
  for (int i = 0; i < n; ++i) {
    Runner& r = race.runners[i];
    r.baseShare = baseShares[i];
    // Odds pay back 80% of the fair price: a share of 0.2 gives 4.0. A share of 0.9 would give 0.9
    // and is raised to 1.1; very small shares stop at 999.9.
    r.baseOdds = std::clamp(roundTo(0.8 / baseShares[i], 0.1), 1.1, 999.9);
    r.basePopularity = baseRank[i];
  }
}

void RaceSimulator::giveMarks(SimulatedRace& race) {
  const int n = static_cast<int>(race.runners.size());
  std::vector<double> total(n), info(n), jockey(n), qpt(n), goal(n);
  for (int i = 0; i < n; ++i) {
    const Runner& r = race.runners[i];
    // The total mark follows the strength behind the base odds, so it mostly agrees with them. The
    // other four start from the known part with separate noise, which is why the marks differ
    // among themselves.
    total[i] = baseStrength_[i] + rng_.normal(0.0, 0.15);
    info[i] = r.known + rng_.normal(0.0, 0.5);
    jockey[i] = r.known + 0.3 * people_.jockeys()[r.jockey].skill + rng_.normal(0.0, 0.55);
    qpt[i] = r.known + rng_.normal(0.0, 0.45);
    goal[i] = r.known + rng_.normal(0.0, 0.5);
  }
  auto zScores = [&](const std::vector<double>& v) {
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / n;
    double sd = 0.0;
    for (double x : v) sd += (x - mean) * (x - mean);
    // The addend avoids a division by zero when the values are all equal; the scores are then
    // zero.
    sd = std::sqrt(sd / n) + 1e-9;
    std::vector<double> z(n);
    for (int i = 0; i < n; ++i) z[i] = (v[i] - mean) / sd;
    return z;
  };
  const auto rTotal = ranksOf(total), rInfo = ranksOf(info), rJockey = ranksOf(jockey), rQpt = ranksOf(qpt),
             rGoal = ranksOf(goal);
  const auto zInfo = zScores(info), zQpt = zScores(qpt);
  const double topQpt = *std::max_element(zQpt.begin(), zQpt.end());
  const double topGoal = *std::max_element(goal.begin(), goal.end());
  for (int i = 0; i < n; ++i) {
    Runner& r = race.runners[i];
    r.markTotal = markForRank(rTotal[i], n);
    r.markInfo = markForRank(rInfo[i], n);
    r.markJockey = markForRank(rJockey[i], n);
    r.markQpt = markForRank(rQpt[i], n);
    // About 8% of the runners get no index. Scores below the field's average are floored at zero,
    // and a score of 2 gives 1.8.
    if (!rng_.chance(0.08)) r.infoIndex = roundTo(std::max(0.0, 0.9 * zInfo[i]), 0.1);
    r.qptIndex = roundTo(50.0 + 10.0 * zQpt[i], 0.1);
    // The gap is in the same points as the index: with a top score of 2.0, a runner at 0.5 has
    // index 55.0 and gap 15.0.
    r.qptGap = roundTo(10.0 * (topQpt - zQpt[i]), 0.1);
    r.goalRank = rGoal[i];
    r.goalGap = roundTo(6.0 * (topGoal - goal[i]), 0.1);
  }
  // 激走印: an outsider the information rates well above its price.
  if (rng_.chance(0.5)) {
    int best = -1;
    // A runner has to beat this gap to qualify, so a race may end without the mark. The known part
    // cancels out in the gap, leaving mainly the information's own noise. Fields of fewer than six
    // have no candidate.
    double bestGap = 0.2;
    for (int i = 0; i < n; ++i) {
      const double gap = info[i] - baseStrength_[i];
      if (race.runners[i].basePopularity >= 6 && gap > bestGap) best = i, bestGap = gap;
    }
    if (best >= 0) race.runners[best].markSurge = '1';
  }
}

void RaceSimulator::giveLateInformation(SimulatedRace& race) {
  const int n = static_cast<int>(race.runners.size());
  // Spread of the difference between the market's and the service's strength: the known part
  // cancels, leaving the extra share of form and both noises. With the default tuning it is
  // sqrt(0.0225 + 0.01 + 0.0025), about 0.19, which gives the late odds index a spread near 10.
  const double formMove = (tuning_.marketFormShare - tuning_.baseFormShare) * tuning_.formSd;
  const double moveSd =
      std::sqrt(tuning_.marketSd * tuning_.marketSd + tuning_.baseSd * tuning_.baseSd + formMove * formMove);
  // Runners that do not start keep this very low value, so they rank behind the starters and take
  // no mark from them.
  std::vector<double> paddock(n, -1e9), odds(n, -1e9);
  for (int i = 0; i < n; ++i) {
    Runner& r = race.runners[i];
    if (rng_.chance(0.06)) {
      static const char* gear[] = {"01", "02", "03", "04", "09"};
      r.gearChange = gear[rng_.below(5)];
    }
    if (!r.started()) continue;
    // The two weights of 0.7 give a combined variance of 0.98, so the index keeps a spread near 10
    // while form explains about half of it.
    paddock[i] = roundTo(50.0 + 10.0 * (0.7 * r.form / tuning_.formSd + 0.7 * rng_.normal()), 0.1);
    odds[i] = roundTo(50.0 + 10.0 * (marketStrength_[i] - baseStrength_[i]) / moveSd, 0.1);
    r.paddockIndex = paddock[i];
    r.lateOddsIndex = odds[i];
  }
  const auto rPaddock = ranksOf(paddock), rOdds = ranksOf(odds);
  // An index below 55 leaves even the top-ranked runner unmarked. Above that, ranks 1 to 4 show
  // their digit and ranks 5 and 6 share '5'.
  auto lateMark = [](int rank, double index) {
    if (index < 55.0) return ' ';
    return rank <= 4 ? static_cast<char>('0' + rank) : rank <= 6 ? '5' : ' ';
  };
  for (int i = 0; i < n; ++i) {
    Runner& r = race.runners[i];
    if (!r.started()) continue;
    r.paddockMark = lateMark(rPaddock[i], paddock[i]);
    r.lateOddsMark = lateMark(rOdds[i], odds[i]);
  }
}

// Decides the order first and then derives times, margins and sectionals from it, so these agree
// with the places. Runners with an abnormal code take no part in the order, but a starter among
// them still gets a fourth-corner position.
void RaceSimulator::run(SimulatedRace& race, const RacePlan& plan) {
  const int n = static_cast<int>(race.runners.size());
  std::vector<double> performance(n, -1e300);
  std::vector<int> finishers;
  for (int i = 0; i < n; ++i) {
    const Runner& r = race.runners[i];
    if (r.abnormal == kNormal) {
      performance[i] = raceBeta_ * r.strength + rng_.gumbel();
      finishers.push_back(i);
    }
  }
  std::stable_sort(finishers.begin(), finishers.end(),
                   [&](int a, int b) { return performance[a] > performance[b]; });

  // Places, with now and then a dead heat.
  const int m = static_cast<int>(finishers.size());
  std::vector<int> place(m);
  for (int k = 0; k < m; ++k) place[k] = k + 1;
  const double u = rng_.uniform();
  int tiedAt = -1;
  // tiedAt is the first of the two tied positions: 0.4% of races tie for first, 0.6% for second or
  // third. A tie at index 1 gives places 1, 2, 2, 4, since the later places are not moved up.
  if (u < 0.004) tiedAt = 0;
  else if (u < 0.010) tiedAt = rng_.between(1, 2);
  if (tiedAt >= 0 && tiedAt + 1 < m) place[tiedAt + 1] = place[tiedAt];

  const double distanceScale = plan.distance / 1600.0;
  const double par = parTime(plan.distance, plan.surface, race.info.going);
  const double winnerTime = par * classFactor(plan) * (1.0 + rng_.normal(0.0, 0.004));
  double meanPerformance = 0.0;
  for (int i : finishers) meanPerformance += performance[i];
  meanPerformance /= std::max(1, m);

  std::vector<double> times(m);
  for (int k = 0; k < m; ++k) {
    const int i = finishers[k];
    // The gap grows with the position and with the lost performance. At 1600 m a runner-up 1.0
    // behind in performance is 0.10 + 0.16 = 0.26 seconds back; at 3200 m it would be twice that.
    double behind = (0.10 * k + 0.16 * (performance[finishers[0]] - performance[i])) * distanceScale;
    // A tied runner takes the time of the one before it, since a dead heat cannot show two times.
    if (k > 0 && place[k] == place[k - 1]) behind = times[k - 1] - winnerTime;
    times[k] = roundTo(winnerTime + behind, 0.1);
    if (k > 0 && times[k] < times[k - 1]) times[k] = times[k - 1];
  }
  for (int k = 0; k < m; ++k) {
    Runner& r = race.runners[finishers[k]];
    r.finish = place[k];
    r.time = times[k];
    // The winner's margin is its lead over the second as a negative number: times 94.5 and 94.8
    // give -0.3 for the winner and 0.3 for the second. A lone finisher gets 0.
    if (k == 0) r.margin = m > 1 ? -(times[1] - times[0]) : 0.0;
    else r.margin = times[k] - times[0];
    r.margin = roundTo(r.margin, 0.1);
  }
  if (m > 1 && place[1] == place[0]) race.runners[finishers[0]].margin = 0.0;

  // Closing sectional, fourth-corner position and the deviation figures.
  const double goingTurf[] = {0.0, 0.3, 0.8, 1.4}, goingDirt[] = {0.0, -0.2, -0.4, -0.5};
  const int g = std::clamp(race.info.going - '1', 0, 3);
  // Closing time in seconds for an average run, 0.6 more for every 1000 m beyond 1600: 2600 m on
  // '1' turf gives 35.6.
  const double baseClosing = (plan.surface == '1' ? 35.0 + goingTurf[g] : 37.8 + goingDirt[g]) +
                             (plan.distance - 1600) / 1000.0 * 0.6;
  // A smaller value means further forward. Non-starters keep the huge value and rank last, so they
  // leave no holes in the starters' positions.
  std::vector<double> corner(n, 1e300);
  for (int i = 0; i < n; ++i) {
    Runner& r = race.runners[i];
    if (!r.started()) continue;
    static const double styleCorner[] = {-2.0, -1.0, 0.5, 1.5};
    static const double styleClosing[] = {0.5, 0.2, -0.2, -0.4};
    // Indexes the two tables, so the style must be '1' to '4'. Low styles sit forward at the
    // corner and close more slowly.
    const int style = r.style - '1';
    corner[i] = styleCorner[style] + rng_.normal(0.0, 1.2);
    if (!r.finish) continue;
    const double closing = baseClosing + styleClosing[style] - 0.25 * (performance[i] - meanPerformance) +
                           rng_.normal(0.0, 0.3);
    // Stored in tenths of a second, so 35.4 becomes 354.
    r.lastThreeFurlongs = static_cast<int>(std::lround(closing * 10.0));
    // 50 means par, and 0.8% of par is worth ten points: with a par of 100 seconds, 99.2 gives 60.
    // Par leaves out the class factor, so values compare across classes. The closing figure below
    // gives ten points for half a second.
    r.timeDeviation = roundTo(50.0 + 10.0 * (par - r.time) / (0.008 * par), 0.1);
    r.finishDeviation = roundTo(50.0 + 10.0 * (baseClosing * 10.0 - r.lastThreeFurlongs) / 5.0, 0.1);
  }
  std::vector<double> negCorner(n);
  for (int i = 0; i < n; ++i) negCorner[i] = -corner[i];
  const auto cornerRank = ranksOf(negCorner);
  for (int i = 0; i < n; ++i)
    if (race.runners[i].started()) race.runners[i].fourthCorner = cornerRank[i];
}

// Scales the runner's chances from the service's shares by the declared jockey's record, not that
// of a late substitute. Runners whose jockey is skipped for too few rides keep these figures
// unset.
void RaceSimulator::expectJockeys(SimulatedRace& race) {
  const int n = static_cast<int>(race.runners.size());
  std::vector<double> base(n);
  for (int i = 0; i < n; ++i) base[i] = race.runners[i].baseShare;
  const Harville model(base);
  const std::vector<double> top2 = model.topProbabilities(2), top3 = model.topProbabilities(3);
  for (int i = 0; i < n; ++i) {
    Runner& r = race.runners[i];
    const Person& j = people_.jockeys()[r.jockey];
    if (j.rides < 30) continue;  // too few rides to expect anything
    const double prior = 50.0;
    // Fifty average rides are mixed in to steady short records, then the rate is divided by the
    // average 0.07. Fifteen wins in 100 rides give 18.5 / 150 / 0.07, about 1.76; to the power 0.7
    // that is 1.49, so a share of 0.10 becomes 14.9%.
    const double win = (j.wins + 0.07 * prior) / (j.rides + prior) / 0.07;
    const double two = (j.top2 + 0.14 * prior) / (j.rides + prior) / 0.14;
    const double three = (j.top3 + 0.21 * prior) / (j.rides + prior) / 0.21;
    r.jockeyWin = roundTo(100.0 * std::min(0.95, base[i] * std::pow(win, 0.7)), 0.1);
    r.jockeyTop2 = roundTo(100.0 * std::min(0.97, top2[i] * std::pow(two, 0.7)), 0.1);
    r.jockeyTop3 = roundTo(100.0 * std::min(0.98, top3[i] * std::pow(three, 0.7)), 0.1);
  }
}

// The order of the calls matters. Beta is drawn first because both the pricing and the finish use
// it, the header precedes the runners, abnormal codes precede the prices, and the marks, late
// information and jockey figures read what the pricing left behind.
SimulatedRace RaceSimulator::simulate(const RacePlan& plan, const RaceDay& day, int courseIndex,
                                      const CourseConditions& conditions, const std::vector<int>& field) {
  SimulatedRace race;
  raceBeta_ = tuning_.beta * std::exp(rng_.normal(0.0, tuning_.raceSpread));
  race.info = describe(plan, day, courseIndex, conditions, static_cast<int>(field.size()));
  declare(race, plan, day, courseIndex, field);
  drawAbnormal(race);
  priceMarkets(race);
  giveMarks(race);
  giveLateInformation(race);
  expectJockeys(race);
  run(race, plan);
  return race;
}

}  // namespace kv::racegen
