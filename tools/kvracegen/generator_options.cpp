/*
 * Turns the argument list into GeneratorOptions, taking name and value in pairs and stopping at
 * the first one it can't accept.
 */
#include "tools/kvracegen/generator_options.h"

#include <charconv>

#include "tools/kvracegen/civil_date.h"

namespace kv::racegen {

namespace {

// Accepts a text only when all of it is a number: "3x", " 3", "+3" and an empty text fail, and so
// does a minus sign for the unsigned seed.
template <typename Number>
bool readNumber(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// The ranges and defaults are repeated here by hand; change them together with parseOptions and
// the struct.
std::string usageText() {
  return "usage: kvracegen [--years N] [--seed S] [--out DIR] [--races-per-day N] [--today YYYYMMDD]\n"
         "  --years N          past seasons to simulate (1-40, default 3)\n"
         "  --seed S           random seed (default 1); the same arguments give byte-identical files\n"
         "  --out DIR          folder for the databases and KVAnalyze.ini (default .)\n"
         "  --races-per-day N  races per course and day (1-12, default 12)\n"
         "  --today YYYYMMDD   date of today's card (default 20241222)\n";
}

// An option given twice keeps its last value. On success error is left untouched.
std::optional<GeneratorOptions> parseOptions(const std::vector<std::string>& args, std::string& error) {
  GeneratorOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Comes before the name is looked at, so an unknown option at the very end is reported as
    // lacking a value.
    if (i + 1 >= args.size()) {
      error = "missing value after " + name;
      return std::nullopt;
    }
    const std::string& value = args[++i];
    bool good = true;
    if (name == "--years") {
      good = readNumber(value, options.years) && options.years >= 1 && options.years <= 40;
    } else if (name == "--seed") {
      good = readNumber(value, options.seed);
    } else if (name == "--out") {
      options.outDir = value;
      good = !value.empty();
    } else if (name == "--races-per-day") {
      good = readNumber(value, options.racesPerDay) && options.racesPerDay >= 1 && options.racesPerDay <= 12;
    } else if (name == "--today") {
      int day = 0;
      // The day number serves only to check the date; the text itself is stored.
      good = parseDateKey(value, day);
      options.today = value;
    } else {
      error = "unknown option " + name;
      return std::nullopt;
    }
    if (!good) {
      error = "bad value for " + name + ": " + value;
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace kv::racegen
