// TBLink and TBAddFld: the store's table definitions.

#include <array>
#include <cerrno>
#include <cstdlib>

#include "common/db/access_layer.h"
#include "common/db/db_errors.h"
#include "common/db/dialect.h"
#include "common/db/linked_tables.h"
#include "common/db/raw_sql.h"
#include "common/ui/ui.h"

namespace kv::db {
namespace {

struct JapaneseType {
  std::string_view name;
  std::string_view sqlType;  // "CHAR" takes the size
};

// The engine's Japanese type names and the column type each one declares.
constexpr std::array<JapaneseType, 8> kJapaneseTypes{{
    {"ﾃｷｽﾄ型", "CHAR"},
    {"数値型 (長整数)", "LONG"},
    {"数値型 (整数)", "SHORT"},
    {"数値型 (ﾊﾞｲﾄ)", "BYTE"},
    {"数値型 (単精度浮動小数点)", "SINGLE"},
    {"数値型 (倍精度浮動小数点)", "DOUBLE"},
    {"ﾒﾓ型", "LONGTEXT"},
    {"日付型", "DATETIME"},
}};

// The size text: "-" for none, otherwise a whole number.
long sizeOf(const std::string& sizeText) {
  if (sizeText == "-") return 0;
  errno = 0;
  char* end = nullptr;
  const long size = std::strtol(sizeText.c_str(), &end, 10);
  if (sizeText.empty() || *end != '\0' || errno == ERANGE || size < 0 || size > 32767)
    throw KvError(err::kTypeMismatch, "型が一致しません。(サイズ '" + sizeText + "')");
  return size;
}

std::string columnType(const std::string& typeName, long size) {
  for (const auto& t : kJapaneseTypes) {
    if (t.name != typeName) continue;
    if (t.sqlType != "CHAR") return std::string(t.sqlType);
    return "CHAR(" + std::to_string(size > 0 ? size : 255) + ")";
  }
  throw KvError(err::kInvalidFieldType, "フィールドのデータ型 '" + typeName + "' が正しくありません。");
}

}  // namespace

void TBLink(const std::string& storePath, const std::string& sourcePath, const std::string& table) {
  ConnectionPtr store = DBOpn(storePath);
  if (!store) return;
  try {
    TBLink(*store, sourcePath, table);
  } catch (const std::exception&) {
  }
  store->Close();
}

void TBLink(Connection& store, const std::string& sourcePath, const std::string& table) {
  // Every step is tried whatever happened before; a link that cannot be made
  // is simply absent. Only a lock another program holds goes to the caller,
  // whose transaction must then be undone rather than committed half-made.
  auto attempt = [](const auto& step) {
    try {
      step();
    } catch (const KvError& e) {
      if (isLockError(e.number())) throw;
    } catch (const std::exception&) {
    }
  };
  attempt([&] { removeTableDefinition(store.handle(), table); });
  attempt([&] { createLink(store.handle(), table, sourcePath, table); });
}

void TBAddFld(Connection& db, const std::string& table, const std::string& field, const std::string& typeName,
              const std::string& sizeText, Ui& ui) {
  try {
    const std::string type = columnType(typeName, sizeOf(sizeText));
    // Every text column accepts zero-length values here, so nothing more is
    // needed for a text column.
    if (!db.isOpen()) throw KvError(err::kSqlError, "データベースが閉じられています。");
    executeRaw(db.handle(), "ALTER TABLE " + quoteIdentifier(table) + " ADD COLUMN " + quoteIdentifier(field) + " " + type);
  } catch (const std::exception& e) {
    ui.msgBox({e.what(), MsgButtons::OK, MsgIcon::None, {}, false});
  }
}

}  // namespace kv::db
