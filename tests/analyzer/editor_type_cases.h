#pragma once
// Condition rows as the condition editor writes them, one or more per input
// panel, on the generated catalog (tools/kvracegen): the item, the run
// (対象), the value text (column 6) and the display text (column 5). The
// builder tests read them back (display, analysis); the editor's window test
// enters them through the panels and expects exactly these rows.

namespace kv::analyzer::test {

struct EditorTypeCase {
  const char* item;
  int target;
  const char* value;
  const char* display;
};

inline constexpr EditorTypeCase kEditorTypeCases[] = {
    {"芝ダ", 0, "0,1", "ダート"},                                         // Type 0
    {"総合印", 1, "1,1,0,0,0,0,0,1", "◎,○,[以外]"},                      // Type 0 with its other-than entry
    {"年月", 0, "202001,202003", "202001～202003"},                       // Type 1
    {"距離", 3, "1200,1600", "1200～1600"},                               // Type 2
    {"馬番", 0, "03,08", "03～08"},                                       // Type 3
    {"頭数", 5, "8,12", "8～12"},                                         // Type 4
    {"馬名", 0, "テスト+O'Hara,1", "[以外]テスト+O'Hara"},                 // Type 5
    {"開催日", 0, "2020/01/05,2020/12/31", "2020/01/05～2020/12/31"},     // Type 6
    {"上がり３Ｆ", 0, "33,35.5", "33～35.5"},                              // Type 7
    {"馬体重増減", 0, "-4,6,0", "-4～6"},                                  // Type 8
    {"ローテーション", 1, "1,365,1", "初出走"},                            // Type 8, first start only
    {"騎手", 0, "甲+乙,01+02,1,0", "[以外]甲+乙"},                          // Type 9
    {"距離", 2, "4,1,200", "今走　≧　前走　+200"},                          // comparison
    {"馬体重", 10, "1,0,", "今走　≠　５走前　 "},                           // comparison without an amount
};

}  // namespace kv::analyzer::test
