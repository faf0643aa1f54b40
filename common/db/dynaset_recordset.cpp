/*
 * Opens a query or table, copies its whole result into rows_ and lets the caller walk, edit, add
 * and delete rows in that copy. The constructor translates the text, tries to put the row id in
 * front of the select list, and calls load with or without it; table_ stays empty when rows cannot
 * be written back, and requireUpdatable tests just that. AddNew or Edit fills buffer_ and clears
 * changed_, setField marks what it touches, and Update writes the marked fields by row id and
 * rereads the row. Deleted rows stay in rows_ with a flag, so positions in the vector do not
 * shift.
 */
#include "common/db/dynaset_recordset.h"

#include <algorithm>

#include "common/db/connection.h"
#include "common/db/db_errors.h"
#include "common/db/dialect.h"
#include "common/db/raw_sql.h"
#include "common/db/record_columns.h"
#include "common/db/sql_tokens.h"

namespace kv::db {
namespace {

// load reads this column by its position, 0, and starts the fields at 1, so the name is not among
// the caller's fields.
constexpr const char* kRowidColumn = "kv_rowid";

struct UpdatableForm {
  std::string table;  // as written, brackets removed
  std::string sql;    // the SELECT with the row id as its first column
};

// Words that can follow a table name without being its alias: in "FROM t ORDER BY a" the word
// ORDER must not become the qualifier of the row id.
bool isClauseWord(const SqlToken& t) {
  for (const char* w : {"WHERE", "ORDER", "GROUP", "HAVING", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "JOIN",
                        "UNION", "EXCEPT", "INTERSECT", "LIMIT", "NATURAL", "OUTER", "ON"})
    if (t.isWord(w)) return true;
  return false;
}

std::string nameOf(const SqlToken& t) {
  std::string_view name = t.text;
  if (t.kind == SqlTokenKind::BracketName) {
    name.remove_prefix(1);
    if (!name.empty() && name.back() == ']') name.remove_suffix(1);
  }
  return std::string(name);
}

// A SELECT whose rows are rows of exactly one table: no join, no grouping,
// no DISTINCT, no aggregate, no compound. Gives the table and the statement
// with the row id put in front of the select list.
std::optional<UpdatableForm> updatableForm(const std::string& sql) {
  const std::vector<SqlToken> tokens = tokenizeSql(sql);
  // Positions in tokens that are not spaces. Tests look at neighbours through at(), while the
  // output loop still copies the spaces from tokens.
  std::vector<size_t> sig;
  for (size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i].kind != SqlTokenKind::Space) sig.push_back(i);
  auto at = [&](size_t s) -> const SqlToken* { return s < sig.size() ? &tokens[sig[s]] : nullptr; };
  // DISTINCT merges rows, so a result row would no longer stand for one row id, and adding the id
  // would itself change which rows count as equal.
  if (!at(0) || !at(0)->isWord("SELECT") || !at(1) || at(1)->isWord("DISTINCT") || at(1)->isWord("DISTINCTROW") ||
      at(1)->isWord("TOP"))
    return std::nullopt;

  // Only words outside parentheses count. In "SELECT a, (SELECT Max(b) FROM u) FROM t" the inner
  // Max and FROM are at depth 1 and skipped, so from ends on the last FROM.
  int depth = 0;
  std::optional<size_t> from;
  for (size_t s = 1; s < sig.size(); ++s) {
    const SqlToken& t = *at(s);
    if (t.isSymbol('(')) ++depth;
    if (t.isSymbol(')')) --depth;
    if (depth != 0) continue;
    if (!from) {
      if (t.isWord("FROM")) {
        from = s;
      } else if (t.kind == SqlTokenKind::Word && at(s + 1) && at(s + 1)->isSymbol('(')) {
        for (const char* aggregate : {"COUNT", "SUM", "MAX", "MIN", "AVG", "FIRST", "LAST"})
          if (t.isWord(aggregate)) return std::nullopt;
      }
      continue;
    }
    if (t.isSymbol(',') || t.isWord("JOIN") || t.isWord("GROUP") || t.isWord("HAVING") || t.isWord("UNION") ||
        t.isWord("EXCEPT") || t.isWord("INTERSECT"))
      return std::nullopt;
  }
  // A subselect after FROM begins with "(" instead of a name and ends here.
  if (!from || !at(*from + 1) || !at(*from + 1)->isName()) return std::nullopt;

  const SqlToken& table = *at(*from + 1);
  // Once a table has an alias, SQLite knows it only by that alias: "FROM t AS k" needs k.rowid, as
  // t.rowid would be an unknown column. Brackets are kept because the text goes back into SQL.
  std::string qualifier(table.text);
  size_t next = *from + 2;
  if (at(next) && at(next)->isWord("AS") && at(next + 1) && at(next + 1)->isName()) {
    qualifier = std::string(at(next + 1)->text);
    next += 2;
  } else if (at(next) && at(next)->isName() && !isClauseWord(*at(next))) {
    qualifier = std::string(at(next)->text);
    next += 1;
  }
  if (at(next) && !at(next)->isWord("WHERE") && !at(next)->isWord("ORDER") && !at(next)->isWord("LIMIT") &&
      !at(next)->isSymbol(';'))
    return std::nullopt;

  // "SELECT * FROM t WHERE a=1" becomes "SELECT t.rowid AS kv_rowid, * FROM t WHERE a=1"; the rest
  // of the statement is copied token by token.
  std::string out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    out += tokens[i].text;
    if (i == sig[0]) out += " " + qualifier + ".rowid AS " + kRowidColumn + ",";
  }
  return UpdatableForm{nameOf(table), out};
}

// True when name is a table of the main database that a temporary object
// (a linked table's view) does not hide.
bool isLocalTable(sqlite3* db, const std::string& name) {
  auto exists = [&](const char* sql) {
    Statement st = prepareRaw(db, sql);
    st.bind(1, name);
    return st.step();
  };
  // SQLite resolves an unqualified name in the temp schema first, so with such an object present
  // the SELECT would not read the main table at all.
  if (exists("SELECT 1 FROM sqlite_temp_master WHERE name = ?1 COLLATE NOCASE")) return false;
  return exists("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
}

// SQLite gives a null name for a column that is an expression; that matches nothing.
bool sameName(const char* a, const std::string& b) {
  return a && foldName(a) == foldName(b);
}

}  // namespace

DynasetRecordset::DynasetRecordset(std::shared_ptr<Connection> connection, const std::string& sqlOrTable)
    : connection_(std::move(connection)), sql_(sqlOrTable) {
  sqlite3* handle = db();
  const std::string table = bareTableName(sqlOrTable);
  std::string translated;
  std::optional<UpdatableForm> form;
  if (table.empty()) {
    translated = translateSql(sqlOrTable);
    form = updatableForm(translated);
  } else {
    translated = "SELECT * FROM " + quoteIdentifier(table);
    form = UpdatableForm{table, std::string("SELECT rowid AS ") + kRowidColumn + ", * FROM " + quoteIdentifier(table)};
  }
  if (form && isLocalTable(handle, form->table)) {
    // Must be set before load, which compares the origin of each column with table_ to decide what
    // can be written.
    table_ = form->table;
    load(form->sql, 1);
  } else {
    load(translated, 0);
  }
}

sqlite3* DynasetRecordset::db() const {
  if (!connection_ || !connection_->isOpen())
    throw SqlError(err::kSqlError, "データベースが閉じられています。", sql_, SQLITE_MISUSE);
  return connection_->handle();
}

// firstField is 1 when the row id leads the columns and 0 for a read-only set, whose rows keep
// rowid 0.
void DynasetRecordset::load(const std::string& sql, int firstField) {
  Statement st = prepareRaw(db(), sql, sql_);
  RecordColumns& columns = columns_.emplace(st.handle(), firstField);
  for (int i = 0; i < columns.count(); ++i) {
    const int column = firstField + i;
    // The origin is the real column behind an alias: for "SELECT a AS b FROM t" the field is
    // called b but a is what Update has to write.
    const char* origin = sqlite3_column_origin_name(st.handle(), column);
    const bool ownColumn = !table_.empty() && origin && sameName(sqlite3_column_table_name(st.handle(), column), table_);
    targetColumns_.push_back(ownColumn ? origin : "");
  }
  while (st.step()) {
    Row row;
    if (firstField > 0) row.rowid = sqlite3_column_int64(st.handle(), 0);
    row.values.reserve(static_cast<size_t>(columns.count()));
    for (int i = 0; i < columns.count(); ++i) {
      row.values.push_back(columns.read(st.handle(), i));
      columns.learnType(i, row.values.back());
    }
    rows_.push_back(std::move(row));
  }
}

long DynasetRecordset::RecordCount() const {
  return static_cast<long>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return !r.deleted; }));
}

void DynasetRecordset::checkIndex(int index) const {
  if (index < 0 || index >= fieldCount())
    throw SqlError(err::kFieldNotFound, "フィールド番号 " + std::to_string(index) + " がありません。", sql_,
                   SQLITE_RANGE);
}

// During AddNew or Edit the pending values are read, even with no current row. The reference
// points into buffer_ or rows_, so a later setField or Close can change or end what it refers to.
const Value& DynasetRecordset::field(int index) const {
  checkIndex(index);
  if (mode_ != EditMode::None) return buffer_[static_cast<size_t>(index)];
  if (eof()) throw SqlError(err::kNoCurrentRecord, "カレント レコードがありません。", sql_, SQLITE_ERROR);
  const Row& row = rows_[current_];
  if (row.deleted) throw SqlError(err::kRecordDeleted, "レコードは削除されています。", sql_, SQLITE_ERROR);
  return row.values[static_cast<size_t>(index)];
}

// Stops on the first live row or at rows_.size(), which is eof(). With rows 0 and 1 of three
// deleted, MoveFirst lands on 2.
void DynasetRecordset::skipDeleted() {
  while (current_ < rows_.size() && rows_[current_].deleted) ++current_;
}

void DynasetRecordset::MoveNext() {
  if (eof()) throw SqlError(err::kNoCurrentRecord, "カレント レコードがありません。", sql_, SQLITE_ERROR);
  // Moving drops an edit that was not written with Update.
  mode_ = EditMode::None;
  ++current_;
  skipDeleted();
}

// On an empty set this leaves eof() true and does not throw, unlike MoveNext.
void DynasetRecordset::MoveFirst() {
  mode_ = EditMode::None;
  current_ = 0;
  skipDeleted();
}

void DynasetRecordset::requireUpdatable() const {
  if (table_.empty())
    throw SqlError(err::kReadOnly, "このレコードセットは更新できません (" + sql_ + ")。", sql_, SQLITE_READONLY);
}

void DynasetRecordset::AddNew() {
  requireUpdatable();
  mode_ = EditMode::AddNew;
  buffer_.assign(static_cast<size_t>(fieldCount()), Null{});
  // Fields left false here are kept out of the INSERT, so the table's own defaults apply to them.
  changed_.assign(static_cast<size_t>(fieldCount()), false);
}

void DynasetRecordset::Edit() {
  requireUpdatable();
  if (eof()) throw SqlError(err::kNoCurrentRecord, "カレント レコードがありません。", sql_, SQLITE_ERROR);
  if (rows_[current_].deleted) throw SqlError(err::kRecordDeleted, "レコードは削除されています。", sql_, SQLITE_ERROR);
  mode_ = EditMode::Edit;
  // The edit works on a copy; the row in rows_ keeps its old values until Update.
  buffer_ = rows_[current_].values;
  changed_.assign(static_cast<size_t>(fieldCount()), false);
}

void DynasetRecordset::setField(int index, const Value& value) {
  checkIndex(index);
  if (mode_ == EditMode::None)
    throw SqlError(err::kUpdateWithoutEdit, "AddNew または Edit を実行せずに値を設定しようとしました。", sql_,
                   SQLITE_MISUSE);
  if (targetColumns_[static_cast<size_t>(index)].empty())
    throw SqlError(err::kReadOnly, "フィールド '" + fieldName(index) + "' は更新できません。", sql_,
                   SQLITE_READONLY);
  Value v = value;
  // For a flag field 1 or 5 becomes -1 and 0 stays 0. Null, and a value toNumber cannot convert,
  // are kept as given.
  if (fieldType(index) == FieldType::Boolean && !isNull(v)) {
    auto n = toNumber(v);
    if (n) v = *n != 0 ? kTrue : kFalse;
  }
  buffer_[static_cast<size_t>(index)] = std::move(v);
  changed_[static_cast<size_t>(index)] = true;
}

void DynasetRecordset::Update() {
  if (mode_ == EditMode::None)
    throw SqlError(err::kUpdateWithoutEdit, "AddNew または Edit を実行せずに Update を実行しようとしました。", sql_,
                   SQLITE_MISUSE);
  sqlite3* handle = db();
  // The same list in the same order builds the SQL and binds the values, which is what keeps each
  // "?" matched to its column.
  std::vector<size_t> changed;
  for (size_t i = 0; i < changed_.size(); ++i)
    if (changed_[i]) changed.push_back(i);

  const std::string table = quoteIdentifier(table_);
  if (mode_ == EditMode::AddNew) {
    std::string sql = "INSERT INTO " + table;
    if (changed.empty()) {
      // SQLite does not accept an empty column list, so a row with nothing set needs this form.
      sql += " DEFAULT VALUES";
    } else {
      std::string columns, params;
      for (size_t i : changed) {
        columns += (columns.empty() ? "" : ",") + quoteIdentifier(targetColumns_[i]);
        params += params.empty() ? "?" : ",?";
      }
      sql += " (" + columns + ") VALUES (" + params + ")";
    }
    Statement st = prepareRaw(handle, sql);
    int p = 1;
    for (size_t i : changed) st.bind(p++, buffer_[i]);
    st.step();
    Row row;
    // Has to be read before anything else inserts through this connection, which would replace the
    // value.
    row.rowid = sqlite3_last_insert_rowid(handle);
    row.values = buffer_;
    reload(row);
    // Taken before push_back, since afterwards the new row would sit at current_. With 3 rows and
    // current_ 3, the size becomes 4 and current_ must follow to 4.
    const bool wasAtEnd = eof();
    rows_.push_back(std::move(row));
    if (wasAtEnd) current_ = rows_.size();  // the current row stays "none"
  } else {
    // current_ is still the row Edit checked, because moving or deleting ends the edit.
    Row& row = rows_[current_];
    if (!changed.empty()) {
      std::string sets;
      for (size_t i : changed) sets += (sets.empty() ? "" : ",") + quoteIdentifier(targetColumns_[i]) + "=?";
      Statement st = prepareRaw(handle, "UPDATE " + table + " SET " + sets + " WHERE rowid=?");
      int p = 1;
      for (size_t i : changed) st.bind(p++, buffer_[i]);
      // p has passed the changed fields and now numbers the last placeholder, the one for the row
      // id.
      st.bind(p, row.rowid);
      st.step();
    }
    row.values = buffer_;
    reload(row);
  }
  // Reached only when nothing threw, so after a failed write the edit stays open with its buffer.
  mode_ = EditMode::None;
}

void DynasetRecordset::reload(Row& row) {
  std::string columns;
  std::vector<size_t> fields;
  for (size_t i = 0; i < targetColumns_.size(); ++i) {
    // Expressions have no column to read back; they keep the value already in the row, Null for an
    // added one.
    if (targetColumns_[i].empty()) continue;
    columns += (columns.empty() ? "" : ",") + quoteIdentifier(targetColumns_[i]);
    fields.push_back(i);
  }
  if (fields.empty()) return;
  Statement st = prepareRaw(db(), "SELECT " + columns + " FROM " + quoteIdentifier(table_) + " WHERE rowid=?");
  st.bind(1, row.rowid);
  // If the row is no longer found, the buffered values stand.
  if (!st.step()) return;
  // k counts columns of this SELECT and fields[k] those of the record set: with fields {0, 2},
  // column 1 goes to value 2.
  for (size_t k = 0; k < fields.size(); ++k) {
    Value v = readRawColumn(st.handle(), static_cast<int>(k));
    if (fieldType(static_cast<int>(fields[k])) == FieldType::Single)
      if (const auto* d = std::get_if<double>(&v)) v = singlePrecision(*d);
    row.values[fields[k]] = std::move(v);
  }
}

void DynasetRecordset::Delete() {
  requireUpdatable();
  if (eof()) throw SqlError(err::kNoCurrentRecord, "カレント レコードがありません。", sql_, SQLITE_ERROR);
  Row& row = rows_[current_];
  if (row.deleted) throw SqlError(err::kRecordDeleted, "レコードは削除されています。", sql_, SQLITE_ERROR);
  Statement st = prepareRaw(db(), "DELETE FROM " + quoteIdentifier(table_) + " WHERE rowid=?");
  st.bind(1, row.rowid);
  st.step();
  // current_ stays on the deleted row, so field, Edit and Delete throw until the caller moves on.
  row.deleted = true;
  mode_ = EditMode::None;
}

// columns_ is kept, so field names and types can still be asked for afterwards, while eof() is
// true.
void DynasetRecordset::Close() {
  rows_.clear();
  current_ = 0;
  mode_ = EditMode::None;
  connection_.reset();
}

}  // namespace kv::db
