/*
 * Maps the declared SQL type of a column to a FieldType by cutting out its first word in upper
 * case and looking it up in a fixed table.
 */
#include "common/db/field_type.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace kv::db {
namespace {

struct TypeWord {
  std::string_view word;
  FieldType type;
};

// The engine's type words and their synonyms. INTEGER is the engine's 32-bit
// integer (SHORT/SMALLINT is the 16-bit one); REAL is single precision.
constexpr std::array<TypeWord, 34> kTypeWords{{
    {"BIT", FieldType::Boolean},        {"BOOLEAN", FieldType::Boolean},    {"YESNO", FieldType::Boolean},
    {"LOGICAL", FieldType::Boolean},    {"BYTE", FieldType::Byte},          {"TINYINT", FieldType::Byte},
    {"SHORT", FieldType::Integer},      {"SMALLINT", FieldType::Integer},   {"LONG", FieldType::Long},
    {"INTEGER", FieldType::Long},       {"INT", FieldType::Long},           {"COUNTER", FieldType::Long},
    {"AUTOINCREMENT", FieldType::Long}, {"SINGLE", FieldType::Single},      {"REAL", FieldType::Single},
    {"DOUBLE", FieldType::Double},      {"FLOAT", FieldType::Double},       {"NUMERIC", FieldType::Double},
    {"DECIMAL", FieldType::Double},     {"CURRENCY", FieldType::Currency},  {"MONEY", FieldType::Currency},
    {"DATETIME", FieldType::Date},      {"DATE", FieldType::Date},          {"TIME", FieldType::Date},
    {"TIMESTAMP", FieldType::Date},     {"CHAR", FieldType::Text},          {"TEXT", FieldType::Text},
    {"VARCHAR", FieldType::Text},       {"MEMO", FieldType::Memo},          {"LONGTEXT", FieldType::Memo},
    {"LONGCHAR", FieldType::Memo},      {"BLOB", FieldType::Binary},        {"BINARY", FieldType::Binary},
    {"LONGBINARY", FieldType::Binary},
}};

}  // namespace

// "CHAR(50)" stops at "(" and gives CHAR, so Text; " long" skips the blank and gives LONG. An
// empty declaration, or one starting with a symbol, leaves the word empty and ends as Unknown.
FieldType fieldTypeFromDeclared(const std::string& declared) {
  std::string word;
  for (char c : declared) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
      if (word.empty() && std::isspace(static_cast<unsigned char>(c))) continue;
      // Only the first word counts: "DOUBLE PRECISION" is looked up as DOUBLE.
      break;
    }
    // The cast is needed because toupper and isalnum are undefined for negative char values, which
    // bytes above 0x7F can be.
    word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  // The whole word must match, so the order of the table does not matter and INT is not confused
  // with INTEGER.
  auto it = std::find_if(kTypeWords.begin(), kTypeWords.end(), [&](const TypeWord& t) { return t.word == word; });
  return it == kTypeWords.end() ? FieldType::Unknown : it->type;
}

}  // namespace kv::db
