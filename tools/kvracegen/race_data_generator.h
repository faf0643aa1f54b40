#pragma once
// Runs the whole generation: the simulated seasons (after a few unrecorded
// warm-up seasons that fill every class with horses), today's card, the code
// and pedigree tables, the deviation values and the catalog.

#include <string>

#include "tools/kvracegen/generator_options.h"

namespace kv::racegen {

// The file names the generator writes into the output folder.
inline constexpr const char* kDataFile = "velk_data.mdb";
inline constexpr const char* kThisFile = "velk_this.mdb";
inline constexpr const char* kCodeFile = "velk_code.mdb";
inline constexpr const char* kKetoFile = "velk_keto.mdb";
inline constexpr const char* kHensaFile = "KVHensaD.mdb";
inline constexpr const char* kCatalogFile = "KVAnalyze.ini";

struct GenerationSummary {
  long long pastRaces = 0;
  long long pastRunners = 0;
  long long todayRaces = 0;
  long long todayRunners = 0;
  std::string firstDate, lastPastDate, today;
  std::string wideFrom, exactaAndTrioFrom;  // first dates these pools were sold
  std::string preliminaryDate;              // the past date without final odds
  int todayRacesWithResults = 0;            // per course
  int todayRacesWithLateInformation = 0;    // per course
};

// Writes everything into options.outDir (created when missing). Throws
// kv::FileError or kv::SqlError on failure.
GenerationSummary generateRaceData(const GeneratorOptions& options);

}  // namespace kv::racegen
