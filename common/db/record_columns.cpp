/*
 * Describes the result columns of a prepared statement once, at construction, and then serves name
 * lookups and typed reads from that description. Field indexes count from 0 at first_, so read
 * adds first_ to reach the statement's own column. Names are folded by foldName both when stored
 * and when looked up, which is what makes the two sides meet.
 */
#include "common/db/record_columns.h"

#include <charconv>
#include <map>

namespace kv::db {

std::string foldName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Rounds by way of text: 16777217 becomes the float 16777216, is written with seven digits as
// 1.677722e+07, and is read back as 16777220.
double singlePrecision(double d) {
  // Seven significant digits: what a single-precision value shows as text.
  const float f = static_cast<float>(d);
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 7);
  if (ec != std::errc()) return static_cast<double>(f);
  double out = 0;
  std::from_chars(buf, end, out);
  return out;
}

Value readRawColumn(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(stmt, column);
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, column);
    case SQLITE_NULL: return Null{};
    default: {
      // Blobs land here as well as texts. The text call must come before the byte count, since it
      // may convert the value and change its length.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      if (!text) return std::string();
      return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
    }
  }
}

RecordColumns::RecordColumns(sqlite3_stmt* stmt, int firstColumn) : first_(firstColumn) {
  const int total = sqlite3_column_count(stmt);
  std::map<std::string, int> uses;
  for (int c = firstColumn; c < total; ++c) {
    const char* name = sqlite3_column_name(stmt, c);
    names_.push_back(name ? name : "");
    ++uses[foldName(names_.back())];
    const char* declared = sqlite3_column_decltype(stmt, c);
    types_.push_back(declared ? fieldTypeFromDeclared(declared) : FieldType::Unknown);
  }
  // Needs the complete counts, hence a second pass. Two "id" columns from tables a and b become
  // "a.id" and "b.id", after which plain "id" finds neither. A column with no source table, such
  // as an expression, keeps its bare name.
  for (int i = 0; i < count(); ++i) {
    if (uses[foldName(names_[static_cast<size_t>(i)])] > 1) {
      if (const char* table = sqlite3_column_table_name(stmt, first_ + i))
        names_[static_cast<size_t>(i)] = std::string(table) + "." + names_[static_cast<size_t>(i)];
    }
    byExactName_.emplace(names_[static_cast<size_t>(i)], i);  // the first of equal names wins
    byName_.emplace(foldName(names_[static_cast<size_t>(i)]), i);
  }
}

// Only an Unknown type is filled in, and a Null leaves it Unknown, so a later row can still settle
// it.
void RecordColumns::learnType(int index, const Value& value) {
  FieldType& t = types_.at(static_cast<size_t>(index));
  if (t != FieldType::Unknown) return;
  if (std::holds_alternative<std::int64_t>(value)) t = FieldType::Long;
  if (std::holds_alternative<double>(value)) t = FieldType::Double;
  if (std::holds_alternative<std::string>(value)) t = FieldType::Text;
}

int RecordColumns::find(const std::string& name) const {
  // The spelling as written goes first, so of "ID" and "Id" each can be reached; the folded map
  // alone would give the earlier one for both.
  if (auto exact = byExactName_.find(name); exact != byExactName_.end()) return exact->second;
  if (auto it = byName_.find(foldName(name)); it != byName_.end()) return it->second;
  // "[１着件数]" names the field １着件数, as in a statement.
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') return find(name.substr(1, name.size() - 2));
  return -1;
}

Value RecordColumns::read(sqlite3_stmt* stmt, int index) const {
  Value v = readRawColumn(stmt, first_ + index);
  // An integer or Null stored in a Single column passes through unchanged.
  if (types_[static_cast<size_t>(index)] == FieldType::Single)
    if (const auto* d = std::get_if<double>(&v)) v = singlePrecision(*d);
  return v;
}

}  // namespace kv::db
