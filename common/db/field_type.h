#pragma once
// Column types, named as the original engine named them. They are kept as the
// declared type of each SQLite column so the layer can report them.

#include <string>

namespace kv::db {

enum class FieldType {
  Boolean,   // BIT
  Byte,      // BYTE
  Integer,   // SHORT, 16-bit
  Long,      // LONG, 32-bit
  Single,    // SINGLE
  Double,    // DOUBLE
  Currency,  // CURRENCY
  Date,      // DATETIME, kept as text "yyyy/mm/dd hh:nn:ss"
  Text,      // CHAR(n) / TEXT(n)
  Memo,      // MEMO / LONGTEXT
  Binary,    // BLOB
  Unknown,
};

// Type of a column from its declared SQL type ("CHAR(50)", "LONG", "BIT" …).
FieldType fieldTypeFromDeclared(const std::string& declared);

}  // namespace kv::db
