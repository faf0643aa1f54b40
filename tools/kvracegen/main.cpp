// kvracegen: writes the race databases and the default catalog for demos,
// tests and benchmarks. Exit codes: 0 done, 1 bad arguments, 2 failure.

#include <chrono>
#include <iostream>

#include "common/errors.h"
#include "tools/kvracegen/generator_options.h"
#include "tools/kvracegen/race_data_generator.h"

// Runs the generator once from the command line: it checks for a help request, parses the
// arguments, generates the data and prints a summary. The order matters, since help is answered
// before parsing and nothing is generated until parsing has succeeded. Help and the summary go to
// standard output, problems to standard error.
int main(int argc, char** argv) {
  using namespace kv::racegen;
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help wins wherever it stands, even beside arguments that parseOptions would reject.
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      std::cout << usageText();
      return 0;
    }
  std::string error;
  const auto options = parseOptions(args, error);
  if (!options) {
    std::cerr << "kvracegen: " << error << "\n" << usageText();
    return 1;
  }
  try {
    // A steady clock keeps the elapsed time right even if the system time is changed during a long
    // run.
    const auto started = std::chrono::steady_clock::now();
    const GenerationSummary s = generateRaceData(*options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "kvracegen: wrote " << options->outDir << "\n"
              << "  past races  " << s.pastRaces << " (" << s.pastRunners << " runners), " << s.firstDate << " - "
              << s.lastPastDate << "\n"
              << "  today       " << s.today << ": " << s.todayRaces << " races (" << s.todayRunners
              << " runners); results for races 1-" << s.todayRacesWithResults
              << ", just-before-race information for races 1-" << s.todayRacesWithLateInformation << "\n"
              << "  wide sold from " << s.wideFrom << ", exacta and trio from " << s.exactaAndTrioFrom
              << "; no final odds on " << s.preliminaryDate << "\n"
              << "  " << seconds << " s\n";
  } catch (const kv::KvError& e) {
    std::cerr << "kvracegen: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    // Catches standard library failures too, such as std::bad_alloc.
    std::cerr << "kvracegen: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
