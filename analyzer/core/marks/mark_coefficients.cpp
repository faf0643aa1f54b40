/*
 * Turns a runner's base-odds figure m into estimated win, top-two and top-three rates.
 * baseOddsFigure() derives m from the odds, markCategory() picks a row of the source's table from
 * the runner's marks, and estimateRates() evaluates the three polynomials of that row. The
 * category is simply the row index, so the order of tests in markCategory() and the order of rows
 * in the tables must be changed together.
 */
#include "analyzer/core/marks/mark_coefficients.h"

#include <array>
#include <cmath>

namespace kv::analyzer::marks {
namespace {

// Rows in the order their categories are tried.
constexpr std::array<RateCoefficients, 1> kBase{{
    {{0.0087f, 0.8184f, 0.1023f}, {-0.012f, 2.1536f, 0.1936f}, {-0.0369f, 3.33f, 1.9926f}},
}};

// Each row holds the win, top-two and top-three polynomials in that order, each written as a2, a1,
// a0.
constexpr std::array<RateCoefficients, 6> kQpt{{
    {{0.0119f, 0.6843f, 3.5231f}, {-0.0041f, 1.7745f, 6.5563f}, {-0.0163f, 2.3633f, 12.943f}},   // QPT印 = "1"
    {{0.0082f, 0.6727f, 2.8051f}, {-0.0098f, 1.8097f, 5.4322f}, {-0.0219f, 2.4477f, 12.084f}},   // QPT最大差 ≤ 3
    {{0.0061f, 0.684f, 2.5901f}, {-0.0121f, 1.9014f, 4.0183f}, {-0.0249f, 2.5598f, 10.433f}},    // ≤ 6
    {{0.0055f, 0.7276f, 1.1834f}, {-0.0144f, 1.9689f, 2.3842f}, {-0.0363f, 2.9693f, 5.8289f}},   // ≤ 10
    {{0.0047f, 0.7763f, 0.0888f}, {-0.0091f, 1.8222f, 1.779f}, {-0.0426f, 3.1227f, 4.3326f}},    // ≤ 15
    {{0.0033f, 0.7716f, -0.3553f}, {-0.0119f, 1.9987f, -0.7475f}, {-0.0576f, 3.6597f, -0.7623f}},  // otherwise
}};

constexpr std::array<RateCoefficients, 6> kInfo{{
    {{0.0165f, 0.4199f, 5.0f}, {-0.005f, 1.8f, 5.68f}, {-0.0114f, 2.1048f, 13.196f}},             // 情報印 = "1"
    {{0.0127f, 0.5414f, 3.2693f}, {-0.0054f, 1.8054f, 4.6611f}, {-0.0198f, 2.527f, 10.482f}},     // "2" and 指数 ≥ 1
    {{0.0113f, 0.6166f, 2.1583f}, {-0.0108f, 1.9078f, 3.2431f}, {-0.0223f, 2.5689f, 9.5148f}},    // 指数 ≥ 1
    {{0.0062f, 0.8001f, 0.9227f}, {-0.012f, 1.9449f, 2.431f}, {-0.0453f, 2.9943f, 6.559f}},       // 指数 > 0
    {{0.0013f, 0.9096f, -0.1361f}, {-0.0148f, 2.0712f, 0.519f}, {-0.055f, 3.2f, 4.0f}},           // 指数 = 0
    {{-0.005f, 0.8343f, -0.3767f}, {-0.0178f, 1.871f, -0.4611f}, {-0.064f, 3.5392f, -0.5735f}},   // otherwise
}};

constexpr std::array<RateCoefficients, 5> kTenkai{{
    {{0.0099f, 0.8437f, 2.5012f}, {-0.0095f, 2.0673f, 4.9348f}, {-0.0258f, 2.8359f, 9.7447f}},    // ゴール順位 = "1"
    {{0.0096f, 0.6854f, 2.4795f}, {-0.012f, 1.9877f, 4.1847f}, {-0.0261f, 2.7317f, 9.3922f}},     // ゴール差 ≤ 3
    {{0.0096f, 0.7209f, 1.5099f}, {-0.0109f, 1.9543f, 2.9786f}, {-0.0285f, 2.7805f, 7.6265f}},    // ≤ 6
    {{0.0026f, 0.813f, 0.4424f}, {-0.0175f, 2.0533f, 1.3611f}, {-0.0448f, 3.2218f, 4.2662f}},     // ≤ 10
    {{0.0017f, 0.8376f, -0.2954f}, {-0.0191f, 2.1333f, -0.5762f}, {-0.0588f, 3.6707f, -0.1845f}},  // otherwise
}};

constexpr std::array<RateCoefficients, 6> kPaddock{{
    {{0.009f, 0.8303f, 1.9845f}, {-0.0065f, 1.8436f, 6.5801f}, {-0.0194f, 2.4615f, 13.066f}},     // 直前パドック印 = "1"
    {{0.0123f, 0.5968f, 2.8635f}, {-0.0009f, 1.6322f, 6.2688f}, {-0.0159f, 2.3119f, 13.242f}},    // "2"
    {{0.0121f, 0.6472f, 1.64f}, {-0.0083f, 1.9023f, 3.302f}, {-0.03f, 2.8549f, 7.8899f}},         // "3"
    {{0.007f, 0.7117f, 1.4193f}, {-0.0163f, 2.0401f, 2.2721f}, {-0.0387f, 3.0608f, 6.116f}},      // "4"
    {{0.0065f, 0.7647f, 0.6358f}, {-0.0178f, 2.07f, 1.3741f}, {-0.0429f, 3.1907f, 4.1497f}},      // not " "
    {{0.0019f, 0.8988f, -0.2218f}, {-0.0243f, 2.269f, -0.3907f}, {-0.062f, 3.7041f, 0.5692f}},    // otherwise
}};

constexpr std::array<RateCoefficients, 6> kOdds{{
    {{0.0075f, 0.8416f, 3.688f}, {-0.0064f, 1.8058f, 7.6044f}, {-0.0179f, 2.3685f, 14.362f}},     // 直前オッズ印 = "1"
    {{0.008f, 0.6307f, 3.9402f}, {-0.0036f, 1.5854f, 8.1921f}, {-0.0178f, 2.2567f, 14.934f}},     // "2"
    {{0.0089f, 0.598f, 2.9931f}, {-0.0105f, 1.7777f, 6.092f}, {-0.028f, 2.5678f, 12.288f}},       // "3"
    {{0.0086f, 0.5646f, 2.9659f}, {-0.0054f, 1.6033f, 6.2225f}, {-0.0236f, 2.3294f, 12.624f}},    // "4"
    {{0.0087f, 0.5327f, 1.8717f}, {-0.0279f, 2.0557f, 2.6927f}, {-0.0547f, 3.0175f, 7.5374f}},    // not " "
    {{-0.0136f, 1.0263f, -0.4587f}, {-0.0498f, 2.457f, -0.8013f}, {-0.1316f, 4.408f, -0.7348f}},  // otherwise
}};

// The bound itself is included, and a missing value is never at most anything, so it passes on to
// the source's last category.
bool atMost(const std::optional<float>& value, float bound) { return value && *value <= bound; }

// The four numbered marks, then any other mark that is not blank.
int lateMarkCategory(const MarkText& mark) {
  static constexpr const char* kMarks[] = {"1", "2", "3", "4"};
  for (int i = 0; i < 4; ++i)
    if (mark.equals(kMarks[i])) return i;
  // A mark such as "5" gives category 4; Null or the single blank gives 5.
  return mark.isSetMark() ? 4 : 5;
}

}  // namespace

// Rounds to single only once, at the end. With the kBase win row, m = 10 gives 0.87 + 8.184 +
// 0.1023 = 9.1563. The result is not clamped: a row with a negative a0 gives a negative rate at m
// = 0.
float RatePolynomial::at(float m) const {
  const double x = m;
  return static_cast<float>(static_cast<double>(a2) * x * x + static_cast<double>(a1) * x + static_cast<double>(a0));
}

int markCategory(MarkSource source, const MarkInputs& r) {
  switch (source) {
    case MarkSource::Base:
      return 0;
    case MarkSource::Qpt:
      if (r.QPT印.equals("1")) return 0;
      // Mark "1" has already been taken, whatever its difference. As each test returns, the next
      // one covers only what lies above the last bound: 6.5 fails 3 and 6 and gets category 3.
      if (atMost(r.QPT最大差, 3)) return 1;
      if (atMost(r.QPT最大差, 6)) return 2;
      if (atMost(r.QPT最大差, 10)) return 3;
      if (atMost(r.QPT最大差, 15)) return 4;
      return 5;
    case MarkSource::Info:
      if (r.情報印.equals("1")) return 0;
      // Mark "2" counts only together with an index of at least 1. With an index of 0.5 the runner
      // is treated like any other and gets category 3.
      if (r.情報印.equals("2") && r.情報指数 && *r.情報指数 >= 1) return 1;
      if (r.情報指数 && *r.情報指数 >= 1) return 2;
      if (r.情報指数 && *r.情報指数 > 0) return 3;
      // Zero has a category of its own; a negative or missing index goes on to 5.
      if (r.情報指数 && *r.情報指数 == 0) return 4;
      return 5;
    case MarkSource::Tenkai:
      if (r.ゴール順位.equals("1")) return 0;
      if (atMost(r.ゴール差, 3)) return 1;
      if (atMost(r.ゴール差, 6)) return 2;
      if (atMost(r.ゴール差, 10)) return 3;
      return 4;
    case MarkSource::Paddock:
      return lateMarkCategory(r.直前パドック印);
    case MarkSource::Odds:
      return lateMarkCategory(r.直前オッズ印);
  }
  return 0;
}

// Counts come from the tables themselves, so a new row changes them at once, but markCategory()
// still needs a test that returns its index.
int markCategoryCount(MarkSource source) {
  switch (source) {
    case MarkSource::Base: return static_cast<int>(kBase.size());
    case MarkSource::Qpt: return static_cast<int>(kQpt.size());
    case MarkSource::Info: return static_cast<int>(kInfo.size());
    case MarkSource::Tenkai: return static_cast<int>(kTenkai.size());
    case MarkSource::Paddock: return static_cast<int>(kPaddock.size());
    case MarkSource::Odds: return static_cast<int>(kOdds.size());
  }
  return 0;
}

// The category must come from markCategory() for the same source, because it indexes the table
// directly: 5 is the last row of kQpt but lies past the end of kTenkai, which has five rows. For
// Base the category is ignored.
const RateCoefficients& markCoefficients(MarkSource source, int category) {
  const auto pick = [category](const auto& rows) -> const RateCoefficients& {
    return rows[static_cast<std::size_t>(category)];
  };
  switch (source) {
    case MarkSource::Qpt: return pick(kQpt);
    case MarkSource::Info: return pick(kInfo);
    case MarkSource::Tenkai: return pick(kTenkai);
    case MarkSource::Paddock: return pick(kPaddock);
    case MarkSource::Odds: return pick(kOdds);
    case MarkSource::Base: break;
  }
  return kBase[0];
}

// For the Base source, m = 30.75 gives a win rate of about 8.23 + 25.17 + 0.10 = 33.49 percent.
Rates estimateRates(MarkSource source, const MarkInputs& runner, float m) {
  const RateCoefficients& c = markCoefficients(source, markCategory(source, runner));
  return {c.win.at(m), c.top2.at(m), c.top3.at(m)};
}

std::optional<float> baseOddsFigure(const std::optional<float>& baseOdds) {
  // The odds are single precision, so they are compared with 0.1f; the double 0.1 is a slightly
  // different number and would not match.
  if (!baseOdds || *baseOdds == 0.1f) return std::nullopt;
  // Lower odds give a larger m: 2.5 gives 73.8 / 2.4 = 30.75, while 10 gives about 7.45.
  const float m = static_cast<float>(73.8 / (static_cast<double>(*baseOdds) - 0.1));
  // A NaN passes the test above, since it equals nothing, and is stopped here.
  if (!std::isfinite(m)) return std::nullopt;
  return m;
}

}  // namespace kv::analyzer::marks
