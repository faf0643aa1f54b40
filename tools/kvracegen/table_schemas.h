#pragma once
// Definitions of every table the generator writes: columns with the original
// engine's type words (CHAR(n), LONG, SHORT, SINGLE, DOUBLE, DATETIME …,
// which the database layer reports as field types), primary keys and
// secondary indexes. The past (D) and today's (T) race tables share columns.

#include <string>
#include <vector>

namespace kv::racegen {

struct ColumnDef {
  std::string name;
  std::string type;
};

struct IndexDef {
  std::vector<std::string> columns;
  bool unique = false;
};

struct TableDef {
  std::string name;
  std::vector<ColumnDef> columns;
  std::vector<std::string> primaryKey;
  std::vector<IndexDef> indexes;  // created after the rows are in
  // Rows arrive far from key order (results come race by race, keyed by
  // horse): the key is then built after the load as the unique index
  // <table>_PrimaryKey, which is much faster than keeping it up on insert.
  bool keyAfterLoad = false;

  std::string createStatement() const;
  std::vector<std::string> indexStatements() const;
  std::string insertStatement() const;
  int columnIndex(const std::string& column) const;  // -1 when absent
};

// Race tables; prefix "D" for the past, "T" for today's card.
TableDef raceTable(const std::string& prefix);     // 番組データ
TableDef runnerTable(const std::string& prefix);   // 競走馬データ
TableDef resultTable(const std::string& prefix);   // 成績データ
TableDef payoutTable(const std::string& prefix);   // 払戻情報データ
TableDef lateInfoTable(const std::string& prefix); // 直前情報データ

// Code tables (velk_code.mdb).
TableDef courseMasterTable();    // 場マスタ
TableDef jockeyMasterTable();    // 騎手マスタ
TableDef trainerMasterTable();   // 調教師マスタ
TableDef classMasterTable();     // 条件マスタ
// Pedigree (velk_keto.mdb).
TableDef pedigreeTable();        // 血統データ
TableDef stallionTable();        // 種牡馬マスタ
// Deviation values (KVHensaD.mdb).
TableDef deviationTable();       // 偏差値データ

// Full-width digit of 1-9 ("１" …), as the payout columns are numbered.
std::string fullWidthDigit(int n);

}  // namespace kv::racegen
