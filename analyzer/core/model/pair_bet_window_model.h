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

  // The favorite frames: (0) the axis (or BOX) favorite, (1) the partner
  // favorite, hidden in BOX mode.
  std::array<std::string, 2> frmFavoCaption = {"軸馬用お気に入り", "相手馬用お気に入り"};
  bool frmFavo1Visible = true;
  // The kind option: 0 flow from the axis to the partners, 1 BOX.
  void setSyurui(int kind) {
    optSyurui = kind;
    frmFavoCaption[0] = kind == 1 ? "ＢＯＸ用お気に入り" : "軸馬用お気に入り";
    frmFavo1Visible = kind != 1;
  }
};

}  // namespace kv::analyzer
