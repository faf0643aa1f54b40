/*
 * Keeps a group's key values and labels next to its running figures and adds single hits to those
 * figures. The caller clears TekiFg at the start of each race; subTekiSet relies on that to count
 * a race once.
 */
#include "analyzer/core/pairbet/cls_umaren.h"

#include <algorithm>

#include "common/errors.h"

namespace kv::analyzer {
namespace {

void requireKeyCount(int keyCount) {
  if (keyCount < 0 || keyCount > kUmarenMaxKeys)
    throw KvError(err::kSubscript, "インデックスが有効範囲にありません。");
}

}  // namespace

void clsUmaren::UmaDataSet(int KeyCnt, const db::Value* oMoto, const std::string* oData) {
  // The check comes before the loop, so a bad count leaves no partial copy. With a count of 0 the
  // pointers are not read and may be null.
  requireKeyCount(KeyCnt);
  for (int i = 0; i < KeyCnt; ++i) {
    moto_[static_cast<std::size_t>(i)] = oMoto[i];
    data_[static_cast<std::size_t>(i)] = oData[i];
  }
}

void clsUmaren::UmaDataGet(int KeyCnt, db::Value* oMoto, std::string* oData) const {
  requireKeyCount(KeyCnt);
  for (int i = 0; i < KeyCnt; ++i) {
    oMoto[i] = moto_[static_cast<std::size_t>(i)];
    oData[i] = data_[static_cast<std::size_t>(i)];
  }
}

void subTekiSet(clsUmaren& record, std::int32_t p) {
  if (p == 0) return;
  ++record.Teki;
  record.Max = std::max(record.Max, p);
  if (p <= 999)
    ++record.Hai990;
  else if (p <= 1999)
    ++record.Hai1990;
  else if (p <= 2999)
    ++record.Hai2990;
  else if (p <= 4999)
    ++record.Hai4990;
  else if (p <= 9999)
    ++record.Hai9990;
  else
    ++record.Hai10000;
  record.Hai += p;
  // Two hits of 300 and 500 in one race add 2 to Teki and 800 to Hai but only 1 to RTeki.
  if (!record.TekiFg) {
    ++record.RTeki;
    record.TekiFg = true;
  }
}

}  // namespace kv::analyzer
