#pragma once
// The tables of the aggregated favorites: 集計お気に入り (one row per
// aggregated favorite: its name and its twenty key slots with their range
// texts), the statistics table named by the favorite's name, and today's
// table 「本日の」 + name with its ten rows in Sアドイン項目管理. Outside add-ins
// read today's tables by the names registered there.

#include <array>
#include <string>
#include <string_view>

namespace kv::analyzer::syukei {

inline constexpr const char* kSyukeiTable = "集計お気に入り";
inline constexpr const char* kAddInItemTable = "Sアドイン項目管理";
inline const std::string kTodayPrefix = "本日の";

// "CREATE TABLE 集計お気に入り (名称 CHAR(50),集計KEY1 CHAR(20),集計RANGE1 CHAR(50),…,集計RANGE20 CHAR(50))".
std::string syukeiCreateStatement();
// Column names of the key slots, i = 1 … 20.
std::string keyColumn(int i);
std::string rangeColumn(int i);

// "CREATE TABLE 本日の" + name + " (レースキー CHAR(8), … 複回収率 SINGLE)".
std::string todayCreateStatement(const std::string& name);

// The ten statistics columns of today's table as SQL writes them, in order:
// the three place counts in brackets, the others bare. They are also the
// 項目名 of the registry rows.
inline constexpr std::array<const char*, 10> kStatisticsColumns = {
    "総件数", "[１着件数]", "[２着件数]", "[３着件数]", "着外件数", "勝率", "連対率", "複勝率", "単回収率", "複回収率"};

// The text without the blanks around it (fixed-width columns pad with blanks).
std::string trimBlanks(std::string_view text);

}  // namespace kv::analyzer::syukei
