/*
 * Runs the simulation day by day in calendar order and hands each recorded race to a writer
 * thread. The order matters because afterRace feeds every past result back into the horses and
 * riders from which the next fields are drawn. run fixes the dates, opens the files, seeds the
 * population, plays the days, and then shuts the writers down before it finishes the tables and
 * writes the catalog. A race is moved into the writer's queue, so nothing may read it after the
 * post.
 */
#include "tools/kvracegen/race_data_generator.h"

#include <filesystem>
#include <future>

#include "common/errors.h"
#include "tools/kvracegen/catalog_writer.h"
#include "tools/kvracegen/civil_date.h"
#include "tools/kvracegen/horse_population.h"
#include "tools/kvracegen/master_table_writer.h"
#include "tools/kvracegen/name_factory.h"
#include "tools/kvracegen/payout_calculator.h"
#include "tools/kvracegen/people_roster.h"
#include "tools/kvracegen/race_calendar.h"
#include "tools/kvracegen/race_program.h"
#include "tools/kvracegen/race_simulator.h"
#include "tools/kvracegen/race_table_writer.h"
#include "tools/kvracegen/race_writer_thread.h"
#include "tools/kvracegen/stallion_book.h"

namespace kv::racegen {

namespace {

// Seasons simulated before the data starts, so that the first recorded races
// already find horses of every class.
constexpr int kWarmUpSeasons = 3;

std::string path(const GeneratorOptions& options, const char* file) {
  return (std::filesystem::path(options.outDir) / file).string();
}

// First race day on or after a day.
int firstRaceDayFrom(const std::vector<RaceDay>& days, int day) {
  // Relies on the days being in ascending order and on at least one being there, which
  // buildCalendar ensures by always ending with today. A day past the end gives the last race day.
  for (const auto& d : days)
    if (d.day >= day) return d.day;
  return days.back().day;
}

// Members are initialised in the order of their declaration, not of the initialiser list. The
// later ones are built from the earlier ones (people_ keeps a reference to names_), and that order
// also decides which split of master_ each one gets, so moving a member changes the generated data
// for the same seed.
class Generation {
 public:
  explicit Generation(const GeneratorOptions& options)
      : options_(options),
        master_(options.seed),
        names_(master_.split()),
        people_(names_, master_.split()),
        stallions_(names_, master_.split()),
        horses_(names_, stallions_, people_, master_.split()),
        program_(names_, master_.split()),
        simulator_(horses_, people_, master_.split()) {}

  GenerationSummary run();

 private:
  void playRace(const RacePlan& plan, const RaceDay& day, int courseIndex, const CourseConditions& conditions);
  void afterRace(const SimulatedRace& race, int year, bool keepFigures);

  GeneratorOptions options_;
  Rng master_;
  NameFactory names_;
  PeopleRoster people_;
  StallionBook stallions_;
  HorsePopulation horses_;
  RaceProgram program_;
  RaceSimulator simulator_;
  PayoutCalculator calculator_;

  int firstDay_ = 0, lastPastDay_ = 0, today_ = 0, wideFrom_ = 0, exoticFrom_ = 0;
  // Files come before the table writers and those before the thread. If an exception unwinds,
  // destruction runs in reverse, so the thread goes before the writers and files it was built on.
  std::unique_ptr<SqliteFile> data_, this_, hensa_;
  std::unique_ptr<RaceTableWriter> pastWriter_, todayWriter_;
  std::unique_ptr<RaceWriterThread> writer_;
  TableInserter* deviations_ = nullptr;
  GenerationSummary summary_;
};

// Credits the person who actually rode, not the declared jockey. A scratched or excluded runner
// only leaves a scratch record, while one that was pulled up counts as a ride without a placing.
// The counters overlap: a winner adds to wins, top2 and top3.
void Generation::afterRace(const SimulatedRace& race, int year, bool keepFigures) {
  for (const Runner& r : race.runners) {
    if (!r.started()) {
      horses_.recordScratch(r.horse, race.info.day);
      continue;
    }
    Person& rider = people_.jockeys()[r.rider];
    ++rider.rides;
    if (r.finish && *r.finish == 1) ++rider.wins;
    if (r.finish && *r.finish <= 2) ++rider.top2;
    if (r.finish && *r.finish <= 3) ++rider.top3;
    // A run starts without a deviation value and gets one only when keepFigures is set, so later
    // races do not see figures that are still missing from the tables.
    PastRun run{r.resultKey, race.info.raceKey, 0.0f, false};
    if (keepFigures && r.timeDeviation) {
      run.timeDeviation = static_cast<float>(*r.timeDeviation);
      run.hasDeviation = true;
    }
    horses_.recordRun(r.horse, race.info.day, year, r.finish && *r.finish == 1, r.bodyWeight, run);
  }
}

void Generation::playRace(const RacePlan& plan, const RaceDay& day, int courseIndex,
                          const CourseConditions& conditions) {
  const std::vector<int> field = horses_.chooseField(plan, day);
  SimulatedRace race = simulator_.simulate(plan, day, courseIndex, conditions, field);

  // Which pools were sold: wide and then exacta and trio came later; in the
  // early period small fields had only the bracket quinella.
  RacePayouts& p = race.payouts;
  p.wideSold = day.day >= wideFrom_;
  p.exactaSold = p.trioSold = day.day >= exoticFrom_;
  // With 8 declared, an early race has the bracket pool only and a later one the quinella only;
  // with 9 or more both are sold. All flags must stand before settle, which fills the payouts from
  // them.
  p.quinellaSold = !(day.day < wideFrom_ && race.info.declared <= 8);
  p.bracketSold = race.info.declared >= 9 || !p.quinellaSold;
  calculator_.settle(race);

  // Warm-up races are simulated and fed back like the others but not written or counted.
  const bool recorded = day.day >= firstDay_;
  if (day.today) {
    // With 12 races per course, 4 have results and 7 have late information. With a single race
    // `late` becomes 2, which is why the summary caps it.
    const int results = std::max(1, options_.racesPerDay / 3);
    const int late = std::max(results + 1, (options_.racesPerDay * 7 + 11) / 12);
    summary_.todayRacesWithResults = results;
    summary_.todayRacesWithLateInformation = std::min(late, options_.racesPerDay);
    RaceState state;
    state.results = plan.raceNumber <= results;
    state.lateInformation = plan.raceNumber <= late;
    state.overnightFigures = false;
    ++summary_.todayRaces;
    summary_.todayRunners += static_cast<long long>(race.runners.size());
    writer_->post({std::move(race), state, true});
    return;  // nothing after today is simulated
  }
  // The last past day is a preliminary results day: no final odds, and the
  // figures computed overnight are not there yet either.
  RaceState state;
  state.finalOdds = state.overnightFigures = day.day != lastPastDay_;
  // Has to come before the post below, which moves the race away.
  afterRace(race, day.year, state.finalOdds);
  if (recorded) {
    ++summary_.pastRaces;
    summary_.pastRunners += static_cast<long long>(race.runners.size());
    writer_->post({std::move(race), state, false});
  }
}

GenerationSummary Generation::run() {
  today_ = 0;
  parseDateKey(options_.today, today_);
  const int todayYear = civilDate(today_).year;
  const int firstYear = todayYear - options_.years + 1;
  firstDay_ = dayNumber({firstYear, 1, 1});
  // The recorded years include today's, and the calendar starts kWarmUpSeasons before them.
  const std::vector<RaceDay> days = buildCalendar(firstYear - kWarmUpSeasons, today_);

  lastPastDay_ = firstDay_;
  for (const auto& d : days)
    if (!d.today) lastPastDay_ = d.day;
  const int span = lastPastDay_ - firstDay_;
  // A tenth and a fifth of the recorded span, moved on to a race day: over 1000 days the marks are
  // day 100 and day 200.
  wideFrom_ = firstRaceDayFrom(days, firstDay_ + span / 10);
  exoticFrom_ = firstRaceDayFrom(days, firstDay_ + span / 5);

  std::filesystem::create_directories(options_.outDir);
  data_ = std::make_unique<SqliteFile>(path(options_, kDataFile));
  this_ = std::make_unique<SqliteFile>(path(options_, kThisFile));
  hensa_ = std::make_unique<SqliteFile>(path(options_, kHensaFile));
  deviations_ = &hensa_->addTable(deviationTable());
  pastWriter_ = std::make_unique<RaceTableWriter>(*data_, "D", *deviations_);
  todayWriter_ = std::make_unique<RaceTableWriter>(*this_, "T", *deviations_);
  writer_ = std::make_unique<RaceWriterThread>(*pastWriter_, *todayWriter_);

  people_.populate(days.front().year);
  stallions_.populate(days.front().year - 7);
  // Seeded last, since horses_ was built on both people_ and stallions_.
  horses_.seedInitial(days.front().year, days.front().day);
  int season = days.front().year, block = -1;
  for (const RaceDay& day : days) {
    // Season changes come before the block start and the jockey assignment, so that both work with
    // the new year's people. The first season is skipped because populate has just filled it.
    if (day.year != season) {
      people_.startSeason(day.year, day.day - 1);
      horses_.startSeason(day.year);
      season = day.year;
    }
    if (day.block != block) {
      horses_.startMeetingBlock(day);
      block = day.block;
    }
    people_.assignJockeys(static_cast<int>(day.courses.size()));
    const int month = civilDate(day.day).month;
    for (int c = 0; c < static_cast<int>(day.courses.size()); ++c) {
      // Drawn once per course and day, so all races of a card share the conditions.
      const CourseConditions conditions = simulator_.drawConditions(month);
      for (const RacePlan& plan : program_.plan(day, c, options_.racesPerDay)) playRace(plan, day, c, conditions);
    }
  }

  // The thread must stop before the table writers it uses are released, and these before the files
  // are finished.
  writer_->close();
  writer_.reset();
  pastWriter_.reset();
  todayWriter_.reset();
  // The past tables' indexes take longest: they are built beside the rest.
  auto pastIndexes = std::async(std::launch::async, [this] { data_->finish(); });
  this_->finish();
  hensa_->finish();
  SqliteFile code(path(options_, kCodeFile));
  writeCodeTables(code, people_, today_);
  code.finish();
  SqliteFile keto(path(options_, kKetoFile));
  writePedigreeTables(keto, horses_, stallions_);
  keto.finish();
  // Waits for the index build and rethrows its exception here. If something above throws first,
  // the future's destructor still waits, so the task never outlives this object.
  pastIndexes.get();

  CatalogFacts facts;
  facts.firstYear = firstYear;
  facts.lastYear = todayYear;
  facts.firstMonth = dateKey(firstDay_).substr(0, 6);
  facts.lastMonth = dateKey(today_).substr(0, 6);
  // Comes last, so a failure in any table leaves no new catalog behind.
  writeCatalog(path(options_, kCatalogFile), facts);

  summary_.firstDate = dateKey(firstDay_);
  summary_.lastPastDate = dateKey(lastPastDay_);
  summary_.today = dateKey(today_);
  summary_.wideFrom = dateKey(wideFrom_);
  summary_.exactaAndTrioFrom = dateKey(exoticFrom_);
  summary_.preliminaryDate = dateKey(lastPastDay_);
  return summary_;
}

}  // namespace

GenerationSummary generateRaceData(const GeneratorOptions& options) {
  Generation generation(options);
  return generation.run();
}

}  // namespace kv::racegen
