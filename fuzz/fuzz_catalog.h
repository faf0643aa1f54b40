#pragma once
// The catalog the condition-text targets read against: one item of every
// type, and one of the late-information group (dropped when a favorite is
// read without late information), so each kind of value display is built.

#include "common/catalog/catalog.h"

namespace kv::fuzz {

inline Catalog fuzzCatalog() {
  Catalog c;
  c.appendItem("レース条件", "開催場所", "D番組データ.場コード", 0, "05:東京,06:中山,99999:以外", "1");
  c.appendItem("レース条件", "クラス", "D番組データ.クラス", 1, "A,Z", "0");
  c.appendItem("レース条件", "距離", "D番組データ.距離", 2, "1000,3600", "3,1200,1600,2000");
  c.appendItem("出走馬", "馬番", "D競走馬データ.馬番", 3, "01,02,03", "0");
  c.appendItem("成績", "着順", "D成績データ.着順", 4, "1,18", "0");
  c.appendItem("出走馬", "馬名", "D競走馬データ.馬名", 5, "", "0");
  c.appendItem("レース条件", "開催日", "D番組データ.年月日", 6, "", "0");
  c.appendItem("出走馬", "馬体重", "D競走馬データ.馬体重", 7, "10,40,50,60", "0");
  c.appendItem("出走馬", "ローテーション", "D競走馬データ.ローテーション", 8, "1,365", "3,14,28");
  c.appendItem("出走馬", "騎手", "D競走馬データ.騎手コード&D競走馬データ.調教師コード", 9, "", "0");
  c.appendItem("直前情報", "直前斤量", "D競走馬データ.斤量", 2, "48,60", "0");
  return c;
}

}  // namespace kv::fuzz
