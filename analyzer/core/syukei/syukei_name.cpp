/*
 * Decides whether a name can serve as an aggregated favorite. The form check needs no database;
 * the full check runs it first, then looks for clashes in the store. No value means the name is
 * usable.
 */
#include "analyzer/core/syukei/syukei_name.h"

#include <algorithm>

#include "analyzer/core/syukei/syukei_tables.h"
#include "common/db/sql_literal.h"
#include "common/errors.h"

namespace kv::analyzer::syukei {
namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): 売上 has 6 bytes and counts as
// 2.
std::size_t characterCount(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool isRegisteredName(db::Connection& db, const std::string& name) {
  if (!db.tableExists(kSyukeiTable)) return false;
  db::Statement find = db.prepare(std::string("SELECT 名称 FROM ") + kSyukeiTable + " WHERE 名称 = ?");
  find.bind(1, name);
  return find.step();
}

}  // namespace

std::optional<std::string> syukeiNameFormProblem(const std::string& name) {
  const std::string quoted = "「" + name + "」";
  if (characterCount(name) > kMaxNameCharacters)
    return quoted + "は集計お気に入り名称に使えません。名称は" + std::to_string(kMaxNameCharacters) +
           "文字以内で付けて下さい。";
  if (!hasPlainNameCharacters(name))
    return quoted +
           "は集計お気に入り名称に使えません。名称はテーブル名になるため、文字・数字・「_」だけで付け、"
           "数字で始めないで下さい（空白・記号・「'」は使えません）。";
  if (!isPlainSqlName(name)) return quoted + "はSQLの予約語のため、集計お気に入り名称に使えません。";
  if (name == kSyukeiTable || name == kAddInItemTable)
    return quoted + "はストアのテーブル名のため、集計お気に入り名称に使えません。";
  return std::nullopt;
}

std::optional<std::string> syukeiNameProblem(db::Connection& db, const std::string& name) {
  if (auto problem = syukeiNameFormProblem(name)) return problem;
  const bool registered = isRegisteredName(db, name);
  // A registered name may have a table, its own statistics, which is replaced. Without this test,
  // an unrelated table of that name would be dropped.
  if (!registered && db.tableExists(name))
    return "「" + name + "」は既にストアのテーブル名として使われているため、集計お気に入り名称に使えません。";
  // Today's table of this name would otherwise share its name with the other favorite's statistics
  // table.
  if (isRegisteredName(db, kTodayPrefix + name))
    return "「" + name + "」は集計お気に入り名称に使えません。「" + kTodayPrefix + name +
           "」が既に集計お気に入りとして登録されています。";
  return std::nullopt;
}

}  // namespace kv::analyzer::syukei
