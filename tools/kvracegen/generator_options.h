#pragma once
// The command line of kvracegen.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::racegen {

struct GeneratorOptions {
  int years = 3;                 // past seasons to simulate, ending the day before today
  std::uint64_t seed = 1;        // the same seed (and options) give the same bytes
  std::string outDir = ".";      // where the databases and the catalog are written
  int racesPerDay = 12;          // races per course and day (smaller for quick test data)
  std::string today = "20241222";  // today's card (a Sunday, so the last past day is a Saturday)
};

// Parses the arguments after the program name. Nothing, with the reason in
// error, when they are not understood.
std::optional<GeneratorOptions> parseOptions(const std::vector<std::string>& args, std::string& error);

std::string usageText();

}  // namespace kv::racegen
