#pragma once
// Shared by the condition-file, export and batch tests: a small catalog, a
// window filled the way an analysis leaves it, and golden-file comparison.
//
// Golden files live in tests/analyzer/golden/ in code page 932 with CR LF.
// They are rewritten only when the environment variable KV_UPDATE_GOLDEN is
// 1; review the change in the diff before committing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/catalog/catalog.h"
#include "common/log/error_logger.h"
#include "common/text/cp932.h"

namespace kv::analyzer::test {

inline void addFilesItem(Catalog& c, const std::string& group, const std::string& name, const std::string& key,
                         int type, const std::string& data) {
  const int index = static_cast<int>(c.strName.size());
  c.strGroup.push_back(group);
  c.strName.push_back(name);
  c.strKey.push_back(key);
  c.intType.push_back(static_cast<std::int16_t>(type));
  c.strData.push_back(data);
  c.strRange.push_back("0");
  c.strMsg.push_back("");
  c.intOrder.push_back(static_cast<std::int16_t>(index));
  c.colName[name] = index;
  c.intJoukenCount = static_cast<std::int16_t>(index + 1);
}

// Items 0 開催場所 (Type 0), 1 距離 (Type 2), 2 馬名 (Type 5), 3 直前オッズ
// (group 直前情報), 4 … 11 fillers, 12 馬体重 (Type 4); [HENKAN] T番組データ
// <-> D番組データ.
inline Catalog filesTestCatalog() {
  Catalog c;
  addFilesItem(c, "レース条件", "開催場所", "D番組データ.場コード", 0, "01:札幌,05:東京,06:中山");
  addFilesItem(c, "レース条件", "距離", "D番組データ.距離", 2, "1000,3600");
  addFilesItem(c, "馬", "馬名", "D競走馬データ.馬名", 5, "");
  addFilesItem(c, "直前情報", "直前オッズ", "D競走馬データ.直前オッズ", 2, "1,999");
  for (int i = 4; i < 12; ++i)
    addFilesItem(c, "その他", "項目" + std::to_string(i), "D競走馬データ.項目" + std::to_string(i), 2, "0,99");
  addFilesItem(c, "馬", "馬体重", "D競走馬データ.馬体重", 4, "400,420,440,460,480,500");
  c.intHenkanCount = 1;
  c.strHenkanThis = {"", "T番組データ"};
  c.strHenkanData = {"", "D番組データ"};
  return c;
}

// The condition grid as the window loads it: titles, one empty input row.
inline void prepareConditionGrid(AnalysisWindowModel& w) {
  Grid& g = w.vaSpread3;
  g.setColumnCount(cond::kColumnCount);
  for (long c = 1; c <= cond::kColumnCount; ++c) g.setTitle(c, cond::kColumnTitles[c - 1]);
  g.setRowCount(1);
  g.setColumnWidth(cond::kColValue, 0);
  g.setColumnWidth(cond::kColTargetIndex, 0);
}

// Fills the input row with a condition and adds a new input row, as the
// condition editor does.
inline void addCondition(AnalysisWindowModel& w, const Catalog& catalog, const std::string& name, int target,
                         const std::string& value, const std::string& display, bool masked = false) {
  Grid& g = w.vaSpread3;
  const long row = g.rowCount();
  const bool extended = name == cond::kExtendedName;
  g.setText(cond::kColMask, row, masked ? "1" : "");
  g.setText(cond::kColGroup, row, extended ? "" : catalog.strGroup[static_cast<std::size_t>(*catalog.itemIndex(name))]);
  g.setText(cond::kColName, row, name);
  g.setText(cond::kColTarget, row, extended ? "" : cond::kTargetCaptions[static_cast<std::size_t>(target)]);
  g.setCellKind(cond::kColDisplay, row, CellKind::StaticText);
  g.setText(cond::kColDisplay, row, display);
  g.setCellKind(cond::kColValue, row, CellKind::StaticText);
  g.setText(cond::kColValue, row, value);
  g.setNumber(cond::kColTargetIndex, row, target);
  g.setRowCount(row + 1);
}

// A result grid with two text keys and four statistics, the last hidden.
inline void fillResultGrid(Grid& g) {
  const char* titles[] = {"開催場所", "前走距離", "総件数", "勝率", "単回収率", "単配当合計"};
  const double widths[] = {8, 10, 6.5, 6, 8, 0};
  g.setColumnCount(6);
  for (long c = 1; c <= 6; ++c) {
    g.setTitle(c, titles[c - 1]);
    g.setColumnWidth(c, widths[c - 1]);
  }
  g.setRowCount(2);
  const char* keys[2][2] = {{"東京", "1200"}, {"中山", "1400"}};
  const double stats[2][4] = {{10, 20, 85.5, 855}, {5, 40, 120, 600}};
  for (long r = 1; r <= 2; ++r) {
    g.setText(1, r, keys[r - 1][0]);
    g.setInteger(2, r, std::stod(keys[r - 1][1]));
    g.setInteger(3, r, stats[r - 1][0]);
    g.setNumber(4, r, stats[r - 1][1], 1);
    g.setNumber(5, r, stats[r - 1][2], 1);
    g.setNumber(6, r, stats[r - 1][3], 1);
  }
}

// A pair-bet window with every element of the condition text in use.
inline void fillFullWindow(AnalyzerState& state, AnalysisWindowModel& w) {
  const Catalog& c = state.catalog;
  w.setAnalysisKind(AnalysisKind::PairPartnerFlow);
  w.txtJiku = "軸馬お気に入り";
  w.chkJikuGroup = true;
  prepareConditionGrid(w);
  addCondition(w, c, "開催場所", 0, "0,1,1", "東京,中山");
  addCondition(w, c, "馬体重", 1, "420,460", "420～460");
  addCondition(w, c, "距離", 0, "1000,1200", "1000～1200", /*masked=*/true);
  addCondition(w, c, cond::kExtendedName, 0, "D番組データ.距離 IN (1200,1400)", "D番組データ.距離 IN (1200,1400)");
  addCondition(w, c, "距離", 2, "2,1,100", "今走　＞　前走　+100");
  addCondition(w, c, "直前オッズ", 0, "1,10", "1～10");
  addCondition(w, c, "直前オッズ", 1, "1,10", "1～10");
  w.txtKomoku[0] = "開催場所";
  w.txtKomoku[1] = "前走距離";
  w.lblKekka = {"15", "3", "2", "1", "9", "20.0", "33.3", "40.0", "98.5", "87.1", "1477", "1306"};
  fillResultGrid(w.vaSpread2);
  w.txtComment = "東京と中山の比較";
  w.txtFavorite = "お気に入りA";
  w.chkFavorite = true;
  w.chkFavoGroup = false;
  w.cboHaving = {">", "2"};
  w.txtUser = "作者";
}

inline std::string goldenPath(const std::string& name) { return std::string(KV_GOLDEN_DIR) + "/" + name; }

// Compares bytes (CP932) with the golden file; KV_UPDATE_GOLDEN=1 rewrites it.
inline void expectGolden(const std::string& name, const std::string& bytes) {
  const std::string path = goldenPath(name);
  if (const char* update = std::getenv("KV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    writeFileBytes(path, bytes);
    return;
  }
  if (!std::filesystem::exists(path)) {
    ADD_FAILURE() << "golden file missing: " << path << " (run with KV_UPDATE_GOLDEN=1 to write it)";
    return;
  }
  const std::string golden = readFileBytes(path);
  EXPECT_EQ(cp932ToUtf8(bytes).value_or("<not CP932>"), cp932ToUtf8(golden).value_or("<not CP932>"))
      << "differs from " << path;
  EXPECT_EQ(bytes, golden) << "bytes differ from " << path;
}

// Error entries of this run as "procedure|description" lines.
inline std::vector<std::string> loggedErrors() {
  std::vector<std::string> out;
  for (const auto& e : errorLogger().entries())
    if (!e.notice) out.push_back(e.procedure + "|" + e.error.description);
  return out;
}

}  // namespace kv::analyzer::test
