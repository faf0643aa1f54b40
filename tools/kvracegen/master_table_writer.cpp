/*
 * Fills the master tables from the finished simulation: courses, jockeys, trainers and race
 * classes in one call, horses and stallions in the other. Each row is a chain of column values
 * closed by insert, so the order of the calls has to follow the column order of the table
 * definition.
 */
#include "tools/kvracegen/master_table_writer.h"

#include "tools/kvracegen/civil_date.h"
#include "tools/kvracegen/course_table.h"

namespace kv::racegen {

const std::vector<std::pair<std::string, std::string>>& classNames() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<std::pair<std::string, std::string>> names = {
      {"01", "新馬"}, {"02", "未勝利"}, {"03", "１勝クラス"}, {"04", "２勝クラス"}, {"05", "３勝クラス"}, {"06", "オープン"}};
  return names;
}

namespace {

void writePeople(TableInserter& table, const std::vector<Person>& people, int today, bool withBirth) {
  for (const Person& p : people) {
    // A negative retiredDay means no retirement. Someone whose retiredDay equals today still
    // counts as active.
    const bool retired = p.retiredDay >= 0 && p.retiredDay < today;
    table.text(p.code).text(p.name).text(p.west ? "栗東" : "美浦");
    // The birthday is derived, not stored: licence year 2004 gives 2004 % 9 = 6, so month 7 and
    // the ending "0715". The remainder keeps the month to one digit, which the fixed "0" relies
    // on.
    if (withBirth) table.copyText(std::to_string(p.birthYear) + "0" + std::to_string(1 + p.licenceYear % 9) + "15");
    table.copyText(std::to_string(p.licenceYear)).text(retired ? "抹消" : "現役");
    // Both branches fill the column, so the row keeps its full width.
    if (retired) table.copyText(dateKey(p.retiredDay));
    else table.null();
    table.insert();
  }
}

}  // namespace

void writeCodeTables(SqliteFile& file, const PeopleRoster& people, int today) {
  TableInserter& courseTable = file.addTable(courseMasterTable());
  for (const Course& c : courses()) courseTable.text(c.code).text(c.name).text(c.fullName).text(c.area).insert();
  writePeople(file.addTable(jockeyMasterTable()), people.jockeys(), today, true);
  writePeople(file.addTable(trainerMasterTable()), people.trainers(), today, false);
  TableInserter& classes = file.addTable(classMasterTable());
  for (const auto& [code, name] : classNames()) classes.text(code).text(name).insert();
}

void writePedigreeTables(SqliteFile& file, const HorsePopulation& horses, const StallionBook& stallions) {
  TableInserter& pedigree = file.addTable(pedigreeTable());
  const auto& sires = stallions.sires();
  for (const Horse& h : horses.horses()) {
    // Horses refer to sire and dam sire by index into this one list.
    const Sire& sire = sires[h.sire];
    const Sire& damSire = sires[h.damSire];
    pedigree.text(h.registration)
        .text(h.name)
        .copyText(std::string(1, h.sex))
        .copyText(dateKey(h.birthDay))
        .text(h.coatColour)
        .text(sire.code)
        .text(sire.name)
        .text(sire.line)
        .text(h.damName)
        .text(damSire.code)
        .text(damSire.name)
        .text(h.region)
        .insert();
  }
  TableInserter& stallionTableRows = file.addTable(stallionTable());
  for (const Sire& s : sires)
    stallionTableRows.text(s.code).text(s.name).text(s.line).copyText(std::to_string(s.birthYear)).integer(s.foals).insert();
}

}  // namespace kv::racegen
