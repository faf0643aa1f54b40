#pragma once
// Typed errors used inside the suite. Each top-level procedure catches them at
// its boundary, hands them to the error logger under its own name and returns
// its failure value, so no error ever escapes to the user as an exception.

#include <stdexcept>
#include <string>

namespace kv {

// The error numbers callers react to (the numbers the original database
// engine and runtime used, so log entries read the same to our users).
namespace err {
inline constexpr long kInvalidCall = 5;         // invalid procedure call or argument
inline constexpr long kOverflow = 6;            // a number too large for its field
inline constexpr long kSubscript = 9;           // index outside its table
inline constexpr long kDivisionByZero = 11;     // division by zero
inline constexpr long kTypeMismatch = 13;       // a text that is not a number
inline constexpr long kFileNotFound = 53;       // a file the routine needs is missing
inline constexpr long kObjectNotSet = 91;       // an object (the store connection) that is not there
inline constexpr long kInvalidNull = 94;        // Null where a value is needed
inline constexpr long kPathAccess = 75;         // file or folder not accessible
inline constexpr long kDuplicateKey = 457;      // a name already in a collection
inline constexpr long kDbFileNotFound = 3024;   // database file not found
inline constexpr long kDbInUse = 3045;          // database file in use
inline constexpr long kDbLocked = 3050;         // could not lock the file
inline constexpr long kDbLockedByUser = 3734;   // database locked by another user
inline constexpr long kPropertyNotFound = 3270; // summary property missing
inline constexpr long kNotADatabase = 3343;     // file is not a database
inline constexpr long kDbExclusive = 3356;      // database held exclusively elsewhere
inline constexpr long kSqlError = 3000;         // any other SQL failure
inline constexpr long kCancelled = 18;          // the user cancelled

inline constexpr const char* kObjectNotSetText = "オブジェクト変数が設定されていません。";  // kObjectNotSet
}  // namespace err

// The error a procedure reports: a number and a description.
struct ErrorInfo {
  long number = 0;
  std::string description;
};

class KvError : public std::runtime_error {
 public:
  KvError(long number, const std::string& description)
      : std::runtime_error(description), number_(number) {}
  long number() const { return number_; }
  ErrorInfo info() const { return {number_, what()}; }

 private:
  long number_;
};

// A statement the database rejected: keeps the statement and SQLite's code.
class SqlError : public KvError {
 public:
  SqlError(long number, const std::string& description, std::string sql, int sqliteCode)
      : KvError(number, description), sql_(std::move(sql)), sqliteCode_(sqliteCode) {}
  const std::string& sql() const { return sql_; }
  int sqliteCode() const { return sqliteCode_; }

 private:
  std::string sql_;
  int sqliteCode_;
};

// A problem in a file: names the file and, when known, the line (1-based).
class FileError : public KvError {
 public:
  FileError(long number, const std::string& description, std::string path, int line = 0)
      : KvError(number, describe(description, path, line)), path_(std::move(path)), line_(line) {}
  const std::string& path() const { return path_; }
  int line() const { return line_; }

 private:
  static std::string describe(const std::string& d, const std::string& path, int line) {
    std::string s = d + " (" + path;
    if (line > 0) s += " 行 " + std::to_string(line);
    return s + ")";
  }
  std::string path_;
  int line_;
};

// The error of any exception as the error logger takes it: a KvError's own
// number and text, anything else as an SQL failure with its text.
inline ErrorInfo errorInfoOf(const std::exception& e) {
  if (const auto* kv = dynamic_cast<const KvError*>(&e)) return kv->info();
  return {err::kSqlError, e.what()};
}

// The user pressed the cancel button of a long operation.
class CancelledError : public KvError {
 public:
  CancelledError() : KvError(err::kCancelled, "キャンセルされました") {}
};

}  // namespace kv
