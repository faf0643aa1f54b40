#pragma once
// Record sets: the read-only snapshot streams rows forward; the updatable
// dynaset holds the rows of one table with their row ids so a row can be
// added, edited and written back.

#include <memory>
#include <string>
#include <vector>

#include "common/db/field_type.h"
#include "common/db/value.h"

namespace kv::db {

class Recordset {
 public:
  virtual ~Recordset() = default;

  virtual bool eof() const = 0;
  virtual void MoveNext() = 0;
  // Rows read so far for a snapshot; all rows for a dynaset.
  virtual long RecordCount() const = 0;

  virtual int fieldCount() const = 0;
  virtual const std::string& fieldName(int index) const = 0;
  virtual FieldType fieldType(int index) const = 0;
  // Index of a field by name (case-insensitive, as the engine matched names),
  // -1 when there is none.
  virtual int fieldIndex(const std::string& name) const = 0;

  // Value of the current row. Throws SqlError (3265) for an unknown name and
  // 3021 when there is no current row.
  virtual const Value& field(int index) const = 0;
  const Value& field(const std::string& name) const;
  // Text of a field, "" for Null.
  std::string text(const std::string& name) const { return toText(field(name)); }

  // Updating (dynaset only; a snapshot throws SqlError 3027 "read-only").
  virtual void AddNew();
  virtual void Edit();
  virtual void setField(int index, const Value& value);
  void setField(const std::string& name, const Value& value);
  virtual void Update();
  virtual void Delete();
  virtual void MoveFirst();

  virtual void Close() = 0;
};

using RecordsetPtr = std::unique_ptr<Recordset>;

}  // namespace kv::db
