#pragma once
// The store's own tables: the statements that create the tables start-up adds
// when they are missing, with their default rows, and the definitions of the
// tables the shipped initial store holds.

#include <string>
#include <vector>

namespace kv::store {

// 色設定: colour thresholds of the analysis window, one row.
extern const char* const kCreateColorSettings;
extern const char* const kInsertColorSettingsDefault;

// 分析結果表示設定: order and width of the result columns, 26 rows.
extern const char* const kCreateResultDisplaySettings;
// The 26 default row statements, in display order.
std::vector<std::string> resultDisplaySettingsDefaultRows();

// 一覧表示設定: named column layouts of the horse list, created empty.
extern const char* const kCreateListDisplaySettings;

// The result columns added to お気に入り after 作者名-less stores were shipped,
// in the order they are appended: name and the engine's type name.
struct AddedColumn {
  const char* name;
  const char* typeName;  // "数値型 (単精度浮動小数点)", …
  const char* size;      // "4", "-"
  const char* sqlType;   // the same type as an SQL type word
};
const std::vector<AddedColumn>& favoriteResultColumns();

// Statements creating the tables of the shipped initial store
// (KVAnalyze_init.mdb), in the shape the first released version had: the
// favorites without the columns start-up adds, the matches table with 名称.
std::vector<std::string> initialStoreStatements();

// The names of the tables initialStoreStatements creates. A database holding
// none of them is no store (start-up itself adds only the settings tables).
const std::vector<std::string>& initialStoreTableNames();

}  // namespace kv::store
