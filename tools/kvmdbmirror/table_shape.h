#pragma once
// A table of the source as the mirror re-creates it: columns with the
// engine's type words, and the indexes (the primary key among them).

#include <string>
#include <vector>

namespace kv::mdbmirror {

struct ColumnShape {
  std::string name;
  // CHAR(n), LONG, SHORT, BYTE, SINGLE, DOUBLE, CURRENCY, BIT, DATETIME,
  // LONGTEXT (memo), LONGBINARY, BINARY(n), GUID, DECIMAL(p,s).
  std::string declaredType;
};

struct IndexShape {
  std::string name;
  bool primaryKey = false;
  bool unique = false;
  struct Key {
    int column = 0;  // position in TableShape::columns
    bool descending = false;
  };
  std::vector<Key> keys;
};

struct TableShape {
  std::string name;
  std::vector<ColumnShape> columns;
  std::vector<IndexShape> indexes;
  long expectedRows = 0;  // the count the source's table definition keeps
};

}  // namespace kv::mdbmirror
