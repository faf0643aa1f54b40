#include "analyzer/core/syukei/syukei_name.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "analyzer/core/syukei/syukei_tables.h"
#include "common/errors.h"

namespace kv::analyzer::syukei {
namespace {

std::size_t characterCount(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool isKeyword(const std::string& name) {
  if (sqlite3_keyword_check(name.data(), static_cast<int>(name.size()))) return true;
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "true" || lower == "false";  // the dialect's flag words
}

bool isRegisteredName(db::Connection& db, const std::string& name) {
  if (!db.tableExists(kSyukeiTable)) return false;
  db::Statement find = db.prepare(std::string("SELECT 名称 FROM ") + kSyukeiTable + " WHERE 名称 = ?");
  find.bind(1, name);
  return find.step();
}

}  // namespace

bool isPlainTableName(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || std::isalnum(u) || c == '_';
  });
}

std::optional<std::string> syukeiNameFormProblem(const std::string& name) {
  const std::string quoted = "「" + name + "」";
  if (characterCount(name) > kMaxNameCharacters)
    return quoted + "は集計お気に入り名称に使えません。名称は" + std::to_string(kMaxNameCharacters) +
           "文字以内で付けて下さい。";
  if (!isPlainTableName(name))
    return quoted +
           "は集計お気に入り名称に使えません。名称はテーブル名になるため、文字・数字・「_」だけで付け、"
           "数字で始めないで下さい（空白・記号・「'」は使えません）。";
  if (isKeyword(name)) return quoted + "はSQLの予約語のため、集計お気に入り名称に使えません。";
  if (name == kSyukeiTable || name == kAddInItemTable)
    return quoted + "はストアのテーブル名のため、集計お気に入り名称に使えません。";
  return std::nullopt;
}

std::optional<std::string> syukeiNameProblem(db::Connection& db, const std::string& name) {
  if (auto problem = syukeiNameFormProblem(name)) return problem;
  const bool registered = isRegisteredName(db, name);
  if (!registered && db.tableExists(name))
    return "「" + name + "」は既にストアのテーブル名として使われているため、集計お気に入り名称に使えません。";
  if (isRegisteredName(db, kTodayPrefix + name))
    return "「" + name + "」は集計お気に入り名称に使えません。「" + kTodayPrefix + name +
           "」が既に集計お気に入りとして登録されています。";
  return std::nullopt;
}

std::string sqlColumnName(const std::string& name) {
  if (isPlainTableName(name) && !isKeyword(name)) return name;
  if (name.find(']') != std::string::npos) throw KvError(err::kInvalidCall, "列名に「]」は使えません: " + name);
  return "[" + name + "]";
}

}  // namespace kv::analyzer::syukei
