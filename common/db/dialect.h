#pragma once
// Translation of the original engine's SQL dialect into SQLite's. Statements
// SQLite already accepts pass unchanged; only what it lacks is rewritten:
//   - DELETE * FROM t / DELETE t.* FROM t      -> DELETE FROM t
//   - True / False                             -> -1 / 0 (the engine's flag values)
//   - "text" (a text in the engine's dialect)  -> 'text'
//   - Like '*a?'                               -> LIKE '%a_' (literal % and _ escaped);
//     patterns with # or [list] become GLOB patterns
//   - left( / right( (keywords in SQLite)      -> kv_left( / kv_right(
//   - Mid$( and other "$" function names       -> the name without "$"
//   - in CREATE / ALTER TABLE: CHAR 255        -> CHAR(255),
//     the type word MEMO                       -> LONGTEXT (keeps the column's text affinity)
// Quoted texts and [bracketed names] are never touched. The functions the
// dialect calls (mid, int, iif, val, nz, len, instr, …) are registered on
// every connection (sql_functions.h).

#include <string>
#include <string_view>

namespace kv::db {

std::string translateSql(std::string_view sql);

// A statement that is only a table name ("お気に入り" or "[お気に入り]"): record
// sets open such a text as the whole table. Gives the bare name, or "" when
// the text is a statement.
std::string bareTableName(std::string_view sqlOrTable);

// A name as an SQLite identifier in double quotes (safe for any name).
std::string quoteIdentifier(std::string_view name);

}  // namespace kv::db
