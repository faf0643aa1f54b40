/*
 * Checks the command-line parser, which takes the arguments without the program name and gives
 * either options or an empty result with the reason in error. Accepted input is tested with no
 * arguments and with every field moved off its default. Refused input runs as one parameterised
 * case per bad argument list, comparing the whole message.
 */
#include <gtest/gtest.h>

#include "tools/kvracegen/generator_options.h"

namespace kv::racegen {
namespace {

TEST(GeneratorOptions, DefaultsWithoutArguments) {
  std::string error;
  const auto options = parseOptions({}, error);
  // Stops here on an empty result, which must not be dereferenced below.
  ASSERT_TRUE(options);
  EXPECT_EQ(options->years, 3);
  EXPECT_EQ(options->seed, 1u);
  EXPECT_EQ(options->outDir, ".");
  EXPECT_EQ(options->racesPerDay, 12);
  EXPECT_EQ(options->today, "20241222");
}

TEST(GeneratorOptions, ReadsEveryOption) {
  std::string error;
  const auto options = parseOptions(
      {"--years", "20", "--seed", "42", "--out", "/tmp/x", "--races-per-day", "4", "--today", "20240107"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->years, 20);
  EXPECT_EQ(options->seed, 42u);
  EXPECT_EQ(options->outDir, "/tmp/x");
  EXPECT_EQ(options->racesPerDay, 4);
  EXPECT_EQ(options->today, "20240107");
}

// An argument list and the exact text it must leave in error.
struct BadCase {
  std::vector<std::string> args;
  std::string message;
};

class GeneratorOptionsRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(GeneratorOptionsRejects, WithItsReason) {
  std::string error;
  EXPECT_FALSE(parseOptions(GetParam().args, error));
  EXPECT_EQ(error, GetParam().message);
}

// An empty text after --out is a bad value, while nothing after --years is a missing one. The last
// argument names the cases by position, so the negative seed is case3.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorOptionsRejects,
    ::testing::Values(BadCase{{"--years", "0"}, "bad value for --years: 0"},
                      BadCase{{"--years", "41"}, "bad value for --years: 41"},
                      BadCase{{"--years", "3x"}, "bad value for --years: 3x"},
                      BadCase{{"--seed", "-1"}, "bad value for --seed: -1"},
                      BadCase{{"--races-per-day", "13"}, "bad value for --races-per-day: 13"},
                      BadCase{{"--today", "20241232"}, "bad value for --today: 20241232"},
                      BadCase{{"--out", ""}, "bad value for --out: "},
                      BadCase{{"--years"}, "missing value after --years"},
                      BadCase{{"--colour", "red"}, "unknown option --colour"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace kv::racegen
