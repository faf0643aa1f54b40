#pragma once
// The analysis window's model: everything an analysis needs, held as plain
// values and grids named after the window's controls, so the builders, the
// engine, the condition files and the favorites read and write exactly what
// the window shows. The Qt window (later) only draws and edits this model.

#include <array>
#include <string>

#include "analyzer/core/model/analysis_kind.h"
#include "common/grid/grid.h"

namespace kv::analyzer {

inline constexpr int kKeySlots = 20;                     // txtKomoku(0..19)
inline constexpr const char* kDefaultLayout = "配当のみ（デフォルト）";

class AnalysisWindowModel {
 public:
  AnalysisWindowModel();

  // Window caption: "新規分析", then "Document n", then a file or favorite name.
  std::string Caption = "新規分析";

  int SSTab1 = 0;                    // selected tab: 0 条件設定, 1 分析結果, 2 一覧表示, 3 分析結果履歴

  // Tab 0 "条件設定"
  Grid vaSpread3;                    // condition list (columns 6 and 7 hidden)
  std::string txtFavorite;           // linked favorite (or group) name
  bool chkFavoGroup = false;         // txtFavorite names a whole group
  bool chkFavorite = false;          // use the linked favorite as a race filter
  std::array<std::string, 2> cboHaving;  // (0) comparison, (1) count
  std::string lblJiku;               // "軸馬のお気に入り" / "相手馬のお気に入り"
  std::string txtJiku;               // pair-bet favorite (or group) name
  bool chkJikuGroup = false;
  std::string txtUser;               // author
  std::string txtComment;
  bool chkSeigen = false;            // "２０００件以上は表示しない"

  // Tab 1 "分析結果"
  std::array<std::string, kKeySlots> txtKomoku;  // aggregation key items, filled from slot 0
  std::array<std::string, kKeySlots> txtRange;   // their range texts
  Grid vaSpread2;                                // result grid
  std::array<std::string, 12> lblKekka;          // statistics stored with an opened condition set

  // Tab 2 "一覧表示"
  std::string lblIchiran = kDefaultLayout;       // chosen list layout
  Grid vaSpread4;                                // runner list
  Grid vaSpread1;                                // layout list

  // Tab 3 "分析結果履歴"
  Grid vaSpread5;                                // history
  Grid vaSpread6;                                // hidden: condition text of each history row

  // Window state beyond the controls.
  bool unsavedChanges() const { return saveFlag_; }
  void SaveFlgSet(bool changed) { saveFlag_ = changed; }
  long lastSortColumn = 0;                       // last header click, shared by the grids
  int lastSortOrder = 0;                         // 1 ascending, 2 descending
  std::string layoutBuiltFor;                    // layout the layout list was last built for

  // The analysis kind: the window's own, chosen with its optSyurui options or
  // read from a condition file's MODE line; the analysis command runs it.
  AnalysisKind analysisKind() const { return kind_; }
  // The index of the selected optSyurui option (0 … 3).
  int optSyurui() const { return static_cast<int>(kind_); }
  // The kind option clicked: sets the kind and what follows from it (the
  // pair-bet favorite field's label, shown for kinds 2 and 3 only).
  void setAnalysisKind(AnalysisKind kind);

  // The key columns of the last pair-bet result in vaSpread2 (its Tag keeps
  // the same number as text): the header click of a key label column sorts
  // by the hidden value column beside it.
  int keyColumnCount = 0;

  // Tab captions for the current kind ("条件設定【馬連】" for pair kinds).
  std::string tabCaption(int tab) const;
  // Number of filled key slots (they are contiguous from slot 0).
  int keyCount() const;

  // Header click on a grid: sorts rows 1.. of the whole grid by one key,
  // ascending, or descending when the previous header click was on the same
  // column. Returns the order used. keyColumn is the column sorted by (the
  // result grid of pair kinds sorts by the column after the clicked one).
  int sortByHeaderClick(Grid& grid, long clickedColumn, long keyColumn);

 private:
  AnalysisKind kind_ = AnalysisKind::SingleHorse;
  bool saveFlag_ = false;
};

}  // namespace kv::analyzer
