#pragma once
// The fields of a record set as the engine describes them: names (a name that
// two joined tables share is given as "table.column", as the engine named
// them), types from the declared column types, and lookup by name without
// regard to the case of ASCII letters.

#include <sqlite3.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "common/db/field_type.h"
#include "common/db/value.h"

namespace kv::db {

class RecordColumns {
 public:
  // Describes result columns firstColumn … of a prepared statement.
  RecordColumns(sqlite3_stmt* stmt, int firstColumn);

  int count() const { return static_cast<int>(names_.size()); }
  const std::string& name(int index) const { return names_.at(static_cast<size_t>(index)); }
  // Declared type; for an expression column the kind of value it held first.
  FieldType type(int index) const { return types_.at(static_cast<size_t>(index)); }
  void learnType(int index, const Value& value);
  // Index of a field by name (ASCII case ignored, "[name]" taken as name), -1 when none.
  int find(const std::string& name) const;
  // The value of a result column as the field hands it out: SINGLE columns
  // read at single precision, as the engine stores them.
  Value read(sqlite3_stmt* stmt, int index) const;

 private:
  int first_;
  std::vector<std::string> names_;
  std::vector<FieldType> types_;
  std::unordered_map<std::string, int> byExactName_;  // asked for as written: no folding
  std::unordered_map<std::string, int> byName_;
};

// The value a single-precision column holds for d, as the double that its
// seven significant digits spell (3.4, not 3.4000000953674316; 33.33333 for
// 33.333333333).
double singlePrecision(double d);

// A column value without any type adjustment.
Value readRawColumn(sqlite3_stmt* stmt, int column);

// Lower-cases ASCII letters (names compare that way in the engine).
std::string foldName(const std::string& name);

}  // namespace kv::db
