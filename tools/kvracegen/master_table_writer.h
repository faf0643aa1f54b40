#pragma once
// The code tables (velk_code.mdb) and the pedigree tables (velk_keto.mdb),
// written once the simulation is over and every person and horse is known.

#include "tools/kvracegen/horse_population.h"
#include "tools/kvracegen/people_roster.h"
#include "tools/kvracegen/sqlite_file.h"
#include "tools/kvracegen/stallion_book.h"

namespace kv::racegen {

// 騎手マスタ and 調教師マスタ carry 登録 "現役" or "抹消" as of `today`.
void writeCodeTables(SqliteFile& file, const PeopleRoster& people, int today);
void writePedigreeTables(SqliteFile& file, const HorsePopulation& horses, const StallionBook& stallions);

// The class names of 条件マスタ, by code.
const std::vector<std::pair<std::string, std::string>>& classNames();

}  // namespace kv::racegen
