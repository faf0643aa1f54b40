/*
 * Reads the colour row strictly: a missing row or a value that is not a number throws, so the
 * defaults in ColorSettings do not stand in for bad data.
 */
#include "common/store/color_settings.h"

#include "common/errors.h"

namespace kv::store {
namespace {

std::int32_t int32Of(const db::Recordset& row, const char* column) {
  const std::optional<double> n = db::toNumber(row.field(column));
  if (!n) throw KvError(err::kTypeMismatch, std::string("色設定.") + column + " が数値ではありません");
  // The fraction is dropped: 20.9 becomes 20.
  return static_cast<std::int32_t>(*n);
}

}  // namespace

ColorSettings readColorSettings(db::Connection& store) {
  auto row = store.openSnapshot("select * from 色設定");
  // eof right after opening means the table is empty.
  if (row->eof()) throw KvError(err::kInvalidCall, "色設定に行がありません");
  ColorSettings c;
  c.回収率色 = int32Of(*row, "回収率色");
  c.勝率色 = int32Of(*row, "勝率色");
  c.連対率色 = int32Of(*row, "連対率色");
  c.複勝率色 = int32Of(*row, "複勝率色");
  c.回収率値 = int32Of(*row, "回収率値");
  c.勝率値 = int32Of(*row, "勝率値");
  c.連対率値 = int32Of(*row, "連対率値");
  c.複勝率値 = int32Of(*row, "複勝率値");
  return c;
}

}  // namespace kv::store
