/*
 * Settles one simulated race: the starters' market shares become popularity and odds, and the
 * finishing order decides the payouts for win, place and the pools marked as sold. settle builds a
 * Harville model on the shares, collects the winning pairs and triples once, and lets the later
 * pools price them; bracket winners are derived from the quinella winners. Amounts are yen per 100
 * staked. Payouts are appended, so the lists in race.payouts must be empty on entry.
 */
#include "tools/kvracegen/payout_calculator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>

#include "tools/kvracegen/harville.h"

namespace kv::racegen {

namespace {

// Rounded down to 10 yen, and kept within what a payout can be (a share
// near zero must not overflow).
int floorTen(double yen) {
  // The small addition stops a value that rounding left a hair below a multiple of ten from losing
  // a whole step of 10 yen.
  const double tens = std::floor(std::min(yen, 1e8) / 10.0 + 1e-9);
  return static_cast<int>(tens) * 10;
}

// Bettors spread a little money over every ticket of a pool, however
// unlikely: no combination's share falls below this part of an even split.
// Without it two rank outsiders pay out of all proportion (a pair with a
// model share of 1e-7 would pay 100,000,000 yen).
constexpr double kLongshotFloor = 0.02;

// With 18 starters there are 153 pairs, so no pair counts for less than 0.02 / 153, about 0.00013.
// Taking at least one ticket avoids a division by zero in tiny fields.
double flooredShare(double share, int tickets) {
  return std::max(share, kLongshotFloor / std::max(tickets, 1));
}

struct Starter {
  int runner;     // index into race.runners
  int finish;     // 0 when it did not finish
};

}  // namespace

std::string combinationText(std::vector<std::string> numbers, bool sorted) {
  // Sorting gives an unordered bet one spelling. This is text order, which matches number order
  // only while the numbers have equal width.
  if (sorted) std::sort(numbers.begin(), numbers.end());
  std::string text;
  for (const auto& n : numbers) text += n;
  return text;
}

int PayoutCalculator::winPayout(double take, double share) {
  // With a take of 0.2 and a share of 0.25, 100 yen returns 100 * 0.8 / 0.25 = 320.
  const int yen = floorTen(100.0 * (1.0 - take) / share);
  return std::clamp(yen, 100, 99990);
}

int PayoutCalculator::pariMutuel(double take, double winningShares, int k, double share) {
  if (k == 1) return winPayout(take, share);
  // The stake comes back first; what the net pool holds beyond the winning shares is split evenly
  // over k winners, then by each one's share. With a take of 0.2 and winners at 0.1 and 0.3, the
  // profit is 0.4: the first pays 300, the second 166.7, rounded down to 160. A negative profit
  // ends at the minimum of 100.
  const double yen = 100.0 + 100.0 * ((1.0 - take) - winningShares) / (k * share);
  return std::max(100, floorTen(yen));
}

void PayoutCalculator::settle(SimulatedRace& race) const {
  std::vector<Starter> starters;
  std::vector<double> shares;
  // From here on, s, a and b index starters, shares and the model, not race.runners; the lambdas
  // below translate. Starters that fail to finish stay in, because the money on them is part of
  // the pool.
  for (int i = 0; i < static_cast<int>(race.runners.size()); ++i) {
    Runner& r = race.runners[i];
    if (!r.started()) continue;
    starters.push_back({i, r.finish.value_or(0)});
    shares.push_back(r.marketShare);
  }
  const int n = static_cast<int>(starters.size());
  const Harville model(shares);
  auto number = [&](int s) { return race.runners[starters[s].runner].number; };
  auto finishOf = [&](int s) { return starters[s].finish; };
  auto finishedWithin = [&](int s, int place) { return finishOf(s) >= 1 && finishOf(s) <= place; };

  // Popularity: order of the win shares, the lower number first on a tie.
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // The stable sort leaves ties in the order of race.runners, so the lower number comes first only
  // if the runners are stored in number order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return shares[a] > shares[b]; });
  for (int rank = 0; rank < n; ++rank) race.runners[starters[order[rank]].runner].popularity = rank + 1;

  // Win.
  for (int s = 0; s < n; ++s)
    race.runners[starters[s].runner].winOdds = winPayout(takes_.win, shares[s]) / 100.0;
  {
    // A dead heat for first gives several winners, so the sum of their shares is needed before any
    // of them can be priced.
    std::vector<int> winners;
    double sum = 0.0;
    for (int s = 0; s < n; ++s)
      if (finishOf(s) == 1) winners.push_back(s), sum += shares[s];
    for (int s : winners)
      race.payouts.win.push_back(
          {number(s), pariMutuel(takes_.win, sum, static_cast<int>(winners.size()), shares[s])});
  }

  // Place: the first three, or two in a field of seven or fewer.
  const int places = n <= 7 ? 2 : 3;
  {
    std::vector<double> placeShares = model.topProbabilities(places);
    double total = 0.0;
    // An exponent above 1 moves money towards the favourites: 0.8 and 0.4 squared are 0.64 and
    // 0.16, so a ratio of 2 becomes 4. The next line scales the shares to sum to 1 again.
    for (double& b : placeShares) total += b = std::pow(b, takes_.placeConcentration);
    for (double& b : placeShares) b /= total;
    std::vector<int> byShare(n);
    std::iota(byShare.begin(), byShare.end(), 0);
    std::stable_sort(byShare.begin(), byShare.end(), [&](int a, int b) { return placeShares[a] > placeShares[b]; });
    for (int s = 0; s < n; ++s) {
      // The lowest payout this runner can get: the other places taken by the
      // most backed of the other runners.
      double others = 0.0;
      int taken = 0;
      for (int other : byShare) {
        if (taken == places - 1) break;
        if (other == s) continue;
        others += placeShares[other];
        ++taken;
      }
      const double profit = (1.0 - takes_.place) - placeShares[s] - others;
      // With a take of 0.2, three places, an own share of 0.1 and others of 0.45, the profit is
      // 0.25 and the payout 183.3, shown as odds of 1.8.
      const int low = std::clamp(floorTen(100.0 + 100.0 * profit / (places * placeShares[s])), 100, 99990);
      race.runners[starters[s].runner].placeOdds = low / 100.0;
    }
    std::vector<int> placed;
    double sum = 0.0;
    for (int s = 0; s < n; ++s)
      if (finishedWithin(s, places)) placed.push_back(s), sum += placeShares[s];
    std::sort(placed.begin(), placed.end(), [&](int a, int b) {
      return finishOf(a) != finishOf(b) ? finishOf(a) < finishOf(b) : number(a) < number(b);
    });
    // A dead heat for the last place puts more runners in the money than there are places, and the
    // profit is then split among all of them.
    const int k = std::max<int>(places, static_cast<int>(placed.size()));
    for (int s : placed) {
      const double yen = 100.0 + 100.0 * ((1.0 - takes_.place) - sum) / (k * placeShares[s]);
      race.payouts.place.push_back({number(s), std::clamp(floorTen(yen), 100, 99990)});
    }
  }

  // Winning pairs and triples, dead heats included.
  std::vector<std::pair<int, int>> quinellaWinners, exactaWinners, wideWinners;
  std::vector<std::array<int, 3>> trioWinners;
  {
    std::vector<int> first, second;
    for (int s = 0; s < n; ++s) {
      if (finishOf(s) == 1) first.push_back(s);
      if (finishOf(s) == 2) second.push_back(s);
    }
    // With two tied for first, both orders win the exacta and the pair wins one quinella; three
    // tied give six and three.
    if (first.size() >= 2) {
      for (std::size_t i = 0; i < first.size(); ++i)
        for (std::size_t j = 0; j < first.size(); ++j) {
          if (i == j) continue;
          exactaWinners.push_back({first[i], first[j]});
          if (i < j) quinellaWinners.push_back({first[i], first[j]});
        }
    } else if (first.size() == 1) {
      // Each runner tied for second makes its own winning pair with the sole winner.
      for (int s : second) {
        exactaWinners.push_back({first[0], s});
        quinellaWinners.push_back({first[0], s});
      }
    }
    auto better = [&](int place) {
      int count = 0;
      for (int s = 0; s < n; ++s)
        if (finishOf(s) >= 1 && finishOf(s) < place) ++count;
      return count;
    };
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b) {
        if (!finishedWithin(a, 3) || !finishedWithin(b, 3)) continue;
        const int worse = std::max(finishOf(a), finishOf(b));
        // A pair wins if it fits into three places together with everyone ahead of its worse
        // runner. For finishes 1, 2, 3, 3, the winner and one third give 2 + 1 = 3 and win; the
        // two thirds give 2 + 2 = 4 and do not.
        if (better(worse) + (finishOf(a) == finishOf(b) ? 2 : 1) <= 3) wideWinners.push_back({a, b});
      }
    std::vector<int> inTop3;
    for (int s = 0; s < n; ++s)
      if (finishedWithin(s, 3)) inTop3.push_back(s);
    for (std::size_t i = 0; i < inTop3.size(); ++i)
      for (std::size_t j = i + 1; j < inTop3.size(); ++j)
        for (std::size_t k = j + 1; k < inTop3.size(); ++k) {
          const int a = inTop3[i], b = inTop3[j], c = inTop3[k];
          const int worst = std::max({finishOf(a), finishOf(b), finishOf(c)});
          int needed = 0;
          // Counts the members tied on the worst place. Everyone ahead of that place must belong
          // to the triple, so leaving out a better runner pushes the total above 3.
          for (int x : {a, b, c}) needed += finishOf(x) == worst ? 1 : 0;
          if (better(worst) + needed <= 3) trioWinners.push_back({a, b, c});
        }
  }

  const int pairTickets = n * (n - 1) / 2;
  auto payPairs = [&](const std::vector<std::pair<int, int>>& winners, double take, bool ordered,
                      auto modelShare, std::vector<Paid>& out, std::size_t slots) {
    const int tickets = ordered ? 2 * pairTickets : pairTickets;
    auto shareOf = [&](int a, int b) { return flooredShare(modelShare(a, b), tickets); };
    // The sum and k cover all winners, even those dropped below for lack of slots, so the limit
    // does not change the prices.
    double sum = 0.0;
    for (auto [a, b] : winners) sum += shareOf(a, b);
    for (auto [a, b] : winners) {
      if (out.size() >= slots) break;
      const int k = static_cast<int>(winners.size());
      out.push_back({combinationText({number(a), number(b)}, !ordered), pariMutuel(take, sum, k, shareOf(a, b))});
    }
    std::sort(out.begin(), out.end(), [](const Paid& x, const Paid& y) { return x.combination < y.combination; });
  };

  if (race.payouts.quinellaSold)
    payPairs(quinellaWinners, takes_.quinella, false, [&](int a, int b) { return model.set2(a, b); },
             race.payouts.quinella, 3);
  // Three pairs win the wide in a normal race, so the pair probabilities add up to 3; dividing by
  // 3 turns them into shares of one pool.
  if (race.payouts.wideSold)
    payPairs(wideWinners, takes_.wide, false, [&](int a, int b) { return model.pairInTop3(a, b) / 3.0; },
             race.payouts.wide, 7);
  if (race.payouts.exactaSold)
    payPairs(exactaWinners, takes_.exacta, true, [&](int a, int b) { return model.ordered2(a, b); },
             race.payouts.exacta, 6);
  if (race.payouts.trioSold) {
    // 18 starters make 816 triples. Fewer than three make none, which flooredShare allows for.
    const int trioTickets = n * (n - 1) * (n - 2) / 6;
    auto trioShare = [&](const std::array<int, 3>& t) { return flooredShare(model.set3(t[0], t[1], t[2]), trioTickets); };
    double sum = 0.0;
    for (auto t : trioWinners) sum += trioShare(t);
    for (auto t : trioWinners) {
      if (race.payouts.trio.size() >= 3) break;
      race.payouts.trio.push_back({combinationText({number(t[0]), number(t[1]), number(t[2])}, true),
                                   pariMutuel(takes_.trio, sum, static_cast<int>(trioWinners.size()), trioShare(t))});
    }
  }
  if (race.payouts.bracketSold) {
    // Bracket pairs: the share of every runner pair across the two brackets.
    auto bracketOf = [&](int s) { return race.runners[starters[s].runner].bracket; };
    std::map<std::string, double> bracketShare;
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b) {
        // The braces build a text of two characters; parentheses would mean a repeat count and a
        // character. Runners from the same bracket give a key with the digit doubled.
        std::string key{std::min(bracketOf(a), bracketOf(b)), std::max(bracketOf(a), bracketOf(b))};
        bracketShare[key] += model.set2(a, b);
      }
    std::vector<std::string> winners;
    for (auto [a, b] : quinellaWinners) {
      std::string key{std::min(bracketOf(a), bracketOf(b)), std::max(bracketOf(a), bracketOf(b))};
      // Two quinella winners can fall into the same bracket pair, for example when runners tied
      // for second share a bracket; that pair must be paid only once.
      if (std::find(winners.begin(), winners.end(), key) == winners.end()) winners.push_back(key);
    }
    std::sort(winners.begin(), winners.end());
    double sum = 0.0;
    for (const auto& w : winners) sum += bracketShare[w];
    for (const auto& w : winners) {
      if (race.payouts.bracket.size() >= 3) break;
      race.payouts.bracket.push_back(
          {w, pariMutuel(takes_.bracket, sum, static_cast<int>(winners.size()), bracketShare[w])});
    }
  }
}

}  // namespace kv::racegen
