#pragma once
// A store holding a few hand-made races for the engine and list tests: the
// four race tables (the columns the analysis reads, with the race tables'
// keys), the display-settings tables, a catalog of the items the tests key
// and list by, and an analysis window with a scripted Ui.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/catalog/catalog.h"
#include "common/db/connection.h"
#include "common/log/error_logger.h"
#include "common/ui/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer::enginetest {

inline void addItem(Catalog& c, const std::string& name, const std::string& key, int type, const std::string& data,
                    const std::string& range, const std::string& group = "テスト") {
  c.appendItem(group, name, key, type, data, range);
}

inline Catalog fixtureCatalog() {
  Catalog c;
  std::string races;
  for (int n = 1; n <= 12; ++n) races += (n > 1 ? "," : "") + std::string(n < 10 ? "0" : "") + std::to_string(n) + ":" +
                                         std::to_string(n) + "R";
  addItem(c, "開催場所", "D番組データ.場コード", 0, "05:東京,06:中山,08:京都", "1");
  addItem(c, "Ｒ", "D番組データ.レース番号", 0, races, "1");
  addItem(c, "距離", "D番組データ.距離", 2, "1000,3600", "3,1200,1600,2000");
  addItem(c, "馬番", "D競走馬データ.馬番", 3, "01,02,03", "0");
  addItem(c, "馬名", "D競走馬データ.馬名", 5, "", "0");
  addItem(c, "ローテーション", "D競走馬データ.ローテーション", 8, "1,365", "3,14,28");
  addItem(c, "斤量", "D競走馬データ.斤量", 2, "48,60", "2,1");
  addItem(c, "騎手", "D競走馬データ.騎手コード", 9, "", "4,2,SELECT 騎手名 FROM 騎手マスタ WHERE 騎手コード='@DATA'");
  addItem(c, "着順", "D成績データ.着順", 4, "1,18", "0");
  addItem(c, "確定単勝オッズ", "D成績データ.確定単勝オッズ", 2, "1,999.9", "3,2,5,10");
  return c;
}

struct Runner {
  std::string number;                 // 馬番 "01"
  std::string name;
  std::optional<int> finish;          // 着順, nothing = Null
  std::optional<double> odds = 5.0;   // 確定単勝オッズ, nothing = Null
  std::string anomaly = "0";          // 異常区分
  std::optional<int> rotation = 28;   // ローテーション, nothing = Null (first start)
  double weight = 55;                 // 斤量
  std::string jockey = "01";          // 騎手コード
};

struct Payouts {
  std::vector<std::pair<std::string, int>> win;    // 単勝馬番 / 単勝払戻, up to 3
  std::vector<std::pair<std::string, int>> place;  // 複勝馬番 / 複勝払戻, up to 5
};

class RaceFixture {
 public:
  RaceFixture();
  ~RaceFixture() { errorLogger().reset(); }

  // One race: key "cc yy kk dd rr" style 8 characters (course code first, race number last two).
  void addRace(const std::string& raceKey, const std::string& date, int distance, const std::vector<Runner>& runners,
               const Payouts& payouts);

  // The single-horse statement of the analysis (its select list and joins),
  // with an optional WHERE text, extra select columns and order text.
  static std::string statement(const std::string& where = "", const std::string& extraColumns = "",
                               const std::string& orderBy = " ORDER BY D番組データ.レースキー");

  // Cell text of a grid by column title (row 0) and row.
  static std::string cell(const Grid& grid, const std::string& title, long row);

  test::TempDir dir;
  AnalyzerState state;
  AnalysisWindowModel window;
  ScriptedUi ui;
  db::Connection& db() { return *state.dbMain; }
};

}  // namespace kv::analyzer::enginetest
