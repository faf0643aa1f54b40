#pragma once
// The pair-bet window frmUmaren ("馬連分析") as a model: two favorite
// fields (axis and partner, or the BOX favorite in field 0) and its result
// grid. It has no conditions and no key slots.

#include <array>
#include <string>

#include "common/grid/grid.h"

namespace kv::analyzer {

class PairBetWindowModel {
 public:
  std::string Caption = "馬連分析";
  int optSyurui = 0;                        // 0 "軸馬から相手馬への流し", 1 "対象馬のBOX"
  std::array<std::string, 2> txtFavorite;   // (0) axis or BOX favorite, (1) partner favorite
  std::array<bool, 2> chkFavoGroup{};       // the name in txtFavorite(i) is a group
  Grid vaSpread2;                           // result grid
};

}  // namespace kv::analyzer
