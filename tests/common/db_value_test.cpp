/*
 * Pins down how database values turn into text and numbers and how declared column types map to
 * field types. The checks call free functions directly, mostly over small tables of input and
 * expected result, and need no database. Failures print the expected text or the input, which
 * identifies the row.
 */
#include <gtest/gtest.h>

#include "common/db/field_type.h"
#include "common/db/record_columns.h"
#include "common/db/value.h"

namespace kv::db {
namespace {

TEST(DbValue, TextAsTheEngineWritesIt) {
  // In doubles 0.1 + 0.2 is 0.30000000000000004, so "0.3" requires rounding to fewer digits.
  // Negative zero must lose its sign, and the text "0123" must keep its leading zero.
  const std::pair<Value, const char*> cases[] = {
      {Null{}, ""},          {std::int64_t{-1}, "-1"}, {3.4, "3.4"},   {100.0, "100"},
      {0.1 + 0.2, "0.3"},    {-0.0, "0"},              {1e20, "1E+20"}, {std::string("0123"), "0123"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(toText(value), text) << text;
}

TEST(DbValue, NumbersOfTexts) {
  EXPECT_EQ(toNumber(std::string(" 3.5 ")), 3.5);
  EXPECT_EQ(toNumber(std::string("-12")), -12);
  EXPECT_EQ(toNumber(std::string("1e3")), 1000);
  EXPECT_EQ(toNumber(std::int64_t{7}), 7);
  // The C library's strtod would accept "0x10", "inf" and "nan" and would stop early in "3.5x", so
  // these inputs need stricter parsing.
  for (const char* text : {"", " ", "abc", "0x10", "inf", "nan", "1,000", "3.5x", "."})
    EXPECT_FALSE(toNumber(std::string(text))) << text;
  EXPECT_FALSE(toNumber(Null{}));
}

TEST(DbValue, DateTimeTextSortsAsText) {
  std::tm tm{};
  // Years in std::tm count from 1900 and months from 0, so month 10 is November.
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 10;
  tm.tm_mday = 3;
  tm.tm_hour = 9;
  tm.tm_min = 5;
  tm.tm_sec = 0;
  // A value of -1 lets mktime work out daylight saving, so the local hour comes back unchanged.
  tm.tm_isdst = -1;
  EXPECT_EQ(dateTimeText(std::mktime(&tm)), "2024/11/03 09:05:00");
}

TEST(DbValue, SinglePrecisionReadsAsTheEngineStoresIt) {
  // This is the float nearest to 3.4 widened to double; the widening noise has to go. The next
  // case keeps seven significant digits.
  EXPECT_EQ(singlePrecision(3.4000000953674316), 3.4);
  EXPECT_EQ(singlePrecision(33.333333333333), 33.33333);
  EXPECT_EQ(singlePrecision(10), 10);
}

TEST(DbFieldType, FromDeclaredTypes) {
  // INTEGER maps to Long, while SHORT maps to Integer. Case, a space and a length in brackets must
  // not matter, as "char (8)" shows.
  const std::pair<const char*, FieldType> cases[] = {
      {"BIT", FieldType::Boolean},      {"BYTE", FieldType::Byte},      {"SHORT", FieldType::Integer},
      {"LONG", FieldType::Long},        {"INTEGER", FieldType::Long},   {"SINGLE", FieldType::Single},
      {"DOUBLE", FieldType::Double},    {"CURRENCY", FieldType::Currency}, {"DATETIME", FieldType::Date},
      {"CHAR(50)", FieldType::Text},    {"char (8)", FieldType::Text},  {"TEXT(255)", FieldType::Text},
      {"MEMO", FieldType::Memo},        {"LONGTEXT", FieldType::Memo},  {"BLOB", FieldType::Binary},
      {"", FieldType::Unknown},         {"WHATEVER", FieldType::Unknown},
  };
  for (const auto& [declared, type] : cases) EXPECT_EQ(fieldTypeFromDeclared(declared), type) << declared;
}

}  // namespace
}  // namespace kv::db
