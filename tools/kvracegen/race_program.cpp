/*
 * Builds the card of one course for one day. plan maps each race number to one of twelve slots,
 * and planSlot settles class, age and grade for the slot before it draws surface, distance, name,
 * field size and post time, which depend on them. The season enters through the meeting block and
 * the weekday through the Sunday flag. Names of special races are remembered across years, so an
 * object has to live for the whole simulation to keep them.
 */
#include "tools/kvracegen/race_program.h"

#include <algorithm>

#include "tools/kvracegen/course_table.h"

namespace kv::racegen {

namespace {

// Both age bounds are inclusive, and 99 serves as no upper limit.
struct AgeCondition {
  const char* code;
  const char* text;
  int minAge, maxAge;
};
constexpr AgeCondition kTwo{"12", "２歳", 2, 2};
constexpr AgeCondition kThree{"13", "３歳", 3, 3};
constexpr AgeCondition kThreeUp{"14", "３歳以上", 3, 99};
constexpr AgeCondition kFourUp{"15", "４歳以上", 4, 99};

const char* classText(HorseClass c, bool debut) {
  if (debut) return "新馬";
  switch (c) {
    case HorseClass::Maiden: return "未勝利";
    case HorseClass::OneWin: return "１勝クラス";
    case HorseClass::TwoWins: return "２勝クラス";
    case HorseClass::ThreeWins: return "３勝クラス";
    case HorseClass::Open: return "オープン";
  }
  return "";
}

// Depends on the numeric values of HorseClass: 4 gives "06". "01" is kept for debut races, and the
// value must stay below 8 for a two-digit code.
std::string classCode(HorseClass c, bool debut) {
  if (debut) return "01";
  return "0" + std::to_string(static_cast<int>(c) + 2);
}

}  // namespace

int RaceProgram::chooseDistance(const std::string& courseCode, char surface, int lowest, int highest) {
  const Course& course = courseByCode(courseCode);
  const auto& all = surface == '1' ? course.turfDistances : course.dirtDistances;
  std::vector<double> weights;
  for (int d : all) {
    const bool inRange = d >= lowest && d <= highest;
    // Middle distances are run most.
    const double centre = d >= 1200 && d <= 2000 ? 3.0 : d <= 2500 ? 1.5 : 0.4;
    // A distance out of range gets no weight; otherwise 1600 weighs 3.0, 2400 weighs 1.5 and 3000
    // weighs 0.4.
    weights.push_back(inRange ? centre : 0.0);
  }
  bool any = false;
  for (double w : weights) any = any || w > 0.0;
  // If the course has nothing in the range, any of its distances may come up, even one outside the
  // limits.
  if (!any) return all[static_cast<std::size_t>(rng_.below(static_cast<int>(all.size())))];
  return all[static_cast<std::size_t>(rng_.weighted(weights))];
}

// The key holds no year, so the same slot on the same meeting day of a block finds its name again
// each season. `graded` matters only when the name is first made.
std::string RaceProgram::specialName(const RaceDay& day, int courseIndex, int slot, bool graded) {
  const auto key = std::make_tuple(day.courses[courseIndex].courseCode, day.block,
                                   day.courses[courseIndex].meetingDay, slot);
  auto found = namedRaces_.find(key);
  if (found != namedRaces_.end()) return found->second;
  std::string name = names_.specialRaceName(graded);
  namedRaces_.emplace(key, name);
  return name;
}

RacePlan RaceProgram::planSlot(const RaceDay& day, int courseIndex, int slot) {
  RacePlan p;
  const bool spring = day.block <= 4;                 // before June: 3-year-olds apart
  const bool juvenileSeason = day.block >= 5;         // 2-year-olds race from June
  const bool threeYearMaidens = day.block <= 8;       // until September
  // On a day with two courses neither counts as a main course, which rules out grade '1' there.
  const bool mainCourse = courseIndex < 2 && day.courses.size() > 2;
  AgeCondition age = kThreeUp;

  // Up to block 4 this gives three-year-olds, from block 9 two-year-olds; in between the
  // preference decides, and only slot 1 asks for juveniles.
  auto maidenAge = [&](bool preferJuvenile) {
    if (!threeYearMaidens) return kTwo;
    if (juvenileSeason && preferJuvenile) return kTwo;
    return kThree;
  };

  switch (slot) {
    case 0:
    case 1:
    case 2:
      p.horseClass = HorseClass::Maiden;
      age = maidenAge(slot == 1);
      break;
    case 3:
    case 4:
      p.horseClass = HorseClass::Maiden;
      // From block 5 both slots are juvenile debuts. Before that only slot 3 in blocks 0 to 2 is a
      // debut, for three-year-olds.
      if (juvenileSeason) {
        p.debut = true;
        age = kTwo;
      } else {
        p.debut = day.block <= 2 && slot == 3;
        age = kThree;
      }
      break;
    case 5:
      p.horseClass = HorseClass::OneWin;
      age = spring ? kThree : kThreeUp;
      break;
    case 6:
      p.horseClass = HorseClass::OneWin;
      age = spring ? kFourUp : kThreeUp;
      break;
    case 7:
      p.horseClass = day.sunday ? HorseClass::TwoWins : HorseClass::OneWin;
      age = spring ? kFourUp : kThreeUp;
      break;
    case 8:
      p.horseClass = HorseClass::TwoWins;
      age = spring ? kFourUp : kThreeUp;
      // Spring days other than Sundays swap in a one-win race for three-year-olds; it keeps grade
      // '5' and so still gets a special name.
      if (spring && !day.sunday) p.horseClass = HorseClass::OneWin, age = kThree;
      p.grade = '5';
      break;
    case 9:
      p.horseClass = rng_.chance(0.5) ? HorseClass::ThreeWins : HorseClass::TwoWins;
      age = spring ? kFourUp : kThreeUp;
      p.grade = '5';
      break;
    case 10: {
      p.horseClass = HorseClass::Open;
      age = spring ? (rng_.chance(0.35) ? kThree : kFourUp) : kThreeUp;
      if (day.block >= 9 && rng_.chance(0.2)) age = kTwo;
      // One draw sets the grade and, on days other than Sundays, the class too: 0.4 gives '3' on a
      // main course on Sunday and '4' elsewhere, while above 0.85 a '5' race drops to three wins.
      const double g = rng_.uniform();
      if (day.sunday && mainCourse) {
        p.grade = g < 0.1 ? '1' : g < 0.35 ? '2' : '3';
      } else if (day.sunday) {
        p.grade = g < 0.3 ? '3' : g < 0.6 ? '4' : '5';
      } else {
        p.grade = g < 0.15 ? '3' : g < 0.5 ? '4' : '5';
        if (g > 0.85) p.horseClass = HorseClass::ThreeWins;
      }
      p.handicap = p.grade != '1' && rng_.chance(0.25);
      break;
    }
    default:
      p.horseClass = rng_.chance(0.5) ? HorseClass::OneWin : HorseClass::TwoWins;
      age = spring ? kFourUp : kThreeUp;
      break;
  }

  // Read only after the switch, because slots 8 and 10 may still change the class.
  p.classCode = classCode(p.horseClass, p.debut);
  p.ageCode = age.code;
  p.minAge = age.minAge;
  p.maxAge = age.maxAge;

  // Surface and distance: juveniles and maidens run shorter.
  const double turfShare = slot == 10 ? 0.8 : slot >= 8 ? 0.6 : 0.5;
  p.surface = rng_.chance(turfShare) ? '1' : '2';
  // The juvenile limit is tested first, so a two-year-old maiden stops at 2000 and not at 2400.
  const int highest = age.maxAge == 2 ? 2000 : p.horseClass == HorseClass::Maiden ? 2400 : 3600;
  p.distance = chooseDistance(day.courses[courseIndex].courseCode, p.surface, 1000, highest);

  if (p.grade != '6') {
    p.name = specialName(day, courseIndex, slot, p.grade <= '3');
  } else {
    p.name = std::string(age.text) + classText(p.horseClass, p.debut);
  }

  // Field sizes: a few small fields, most between ten and eighteen.
  if (rng_.chance(0.07)) {
    p.targetField = rng_.between(5, 8);
  } else if (p.debut) {
    p.targetField = rng_.between(8, 18);
  } else if (p.horseClass == HorseClass::Maiden) {
    // Draws above 18 are cut to 18, which makes full fields more frequent.
    p.targetField = std::min(18, rng_.between(12, 20));
  } else if (p.horseClass == HorseClass::Open) {
    p.targetField = rng_.between(9, 18);
  } else {
    p.targetField = std::min(18, rng_.between(9, 19));
  }

  const bool winter = day.block <= 1 || day.block >= 12;
  // Minutes after midnight: slot 10 outside winter gives 590 + 300 + 5 = 895, or 14:55.
  p.postMinutes = (winter ? 10 * 60 + 5 : 9 * 60 + 50) + slot * 30 + (slot >= 10 ? 5 : 0);
  return p;
}

std::vector<RacePlan> RaceProgram::plan(const RaceDay& day, int courseIndex, int racesPerDay) {
  std::vector<RacePlan> plans;
  for (int i = 0; i < racesPerDay; ++i) {
    // A short card is spread over the twelve slots and always ends with slot 11: 4 races take
    // slots 2, 5, 8 and 11. Race numbers stay consecutive, while post times follow the slots.
    const int slot = racesPerDay >= 12 ? i : 11 - ((racesPerDay - 1 - i) * 12) / racesPerDay;
    RacePlan p = planSlot(day, courseIndex, slot);
    p.raceNumber = i + 1;
    plans.push_back(p);
  }
  return plans;
}

}  // namespace kv::racegen
