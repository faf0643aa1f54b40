// Statements in the original engine's SQL dialect through the translation
// to SQLite's, and the helpers that name tables: any text, never a crash, and
// a quoted identifier is always one whole SQL identifier.

#include "common/db/dialect.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view sql = kv::fuzz::bytesOf(data, size);
  kv::db::translateSql(sql);
  kv::db::bareTableName(sql);

  const std::string quoted = kv::db::quoteIdentifier(sql);
  bool whole = quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"';
  for (std::size_t i = 1; whole && i + 1 < quoted.size(); ++i)
    if (quoted[i] == '"') whole = quoted[++i] == '"' && i + 1 < quoted.size();
  kv::fuzz::require(whole, "quoteIdentifier gives one identifier in double quotes, inner quotes doubled");
  return 0;
}
