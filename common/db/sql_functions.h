#pragma once
// The engine's built-in functions that SQLite lacks, registered on every
// connection so statements of the suite's dialect run as written:
//   mid(s, start[, length])   1-based, characters (not bytes)
//   kv_left(s, n), kv_right(s, n)   (the dialect renames left( and right( )
//   int(x)    largest whole number <= x (Int(-2.5) = -3); texts are read as numbers
//   fix(x)    x without its fraction (Fix(-2.5) = -2)
//   iif(c, a, b), nz(x[, ifNull]), isnull(x)
//   val(s)    the number at the start of s ("12ab" -> 12, "" -> 0)
//   len(s), instr([start,] s1, s2[, compare]) with the engine's argument order
//   ucase(s), lcase(s), cstr(x), clng(x), cint(x), cdbl(x)
// Numbers turned into text read as the engine writes them (numberText).
// Bad arguments fail the statement with the engine's message.

#include <sqlite3.h>

namespace kv::db {

// Registers the functions on db; returns SQLite's result code.
int registerSqlFunctions(sqlite3* db);

}  // namespace kv::db
