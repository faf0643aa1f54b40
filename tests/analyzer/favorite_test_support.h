#pragma once
// Shared by the favorites tests: the hand-made races of the engine tests in a
// store that also holds the favorites tables as start-up leaves them, a
// catalog with date items, a just-before-race item and today's table names,
// and helpers to put favorites into the store and read them back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/favorites/favorite_dialog_values.h"
#include "common/db/connection.h"
#include "common/db/sql_literal.h"
#include "tests/support/favorite_tables.h"
// race_fixture.h first: it names kv::test::TempDir before files_test_support.h
// opens kv::analyzer::test.
#include "tests/analyzer/race_fixture.h"
#include "tests/analyzer/files_test_support.h"

namespace kv::analyzer::favtest {

inline Catalog favoriteCatalog() {
  Catalog c = enginetest::fixtureCatalog();
  enginetest::addItem(c, "開催日", "D番組データ.年月日", 2, "20000101,20991231", "0", "レース条件");
  enginetest::addItem(c, "年月", "left(D番組データ.年月日,6)", 2, "200001,209912", "0", "レース条件");
  enginetest::addItem(c, "直前斤量", "D競走馬データ.斤量", 2, "48,60", "0", "直前情報");
  c.intHenkanCount = 3;
  c.strHenkanThis = {"", "T番組データ", "T競走馬データ", "T成績データ"};
  c.strHenkanData = {"", "D番組データ", "D競走馬データ", "D成績データ"};
  return c;
}

using kv::test::createFavoriteTables;

class FavoriteFixture : public ::testing::Test, public enginetest::RaceFixture {
 public:
  FavoriteFixture() {
    state.catalog = favoriteCatalog();
    state.strUser = "利用者";
    createFavoriteTables(db());
    test::prepareConditionGrid(window);
    // Tokyo 1600 m on 2024/01/01 and Nakayama 2000 m on 2024/01/02.
    addRace("05240101", "20240101", 1600,
            {{"01", "アルファ", 1, 2.0}, {"02", "ベータ", 2, 4.0}, {"03", "ガンマ", 3, 8.0}, {"04", "デルタ", 4, 10.0}},
            {{{"01", 200}}, {{"01", 110}, {"02", 150}, {"03", 300}}});
    addRace("06240102", "20240102", 2000, {{"01", "ゼータ", 2, 3.0}, {"02", "イータ", 1, 6.0}, {"03", "シータ", 5, 20.0}},
            {{{"02", 600}}, {{"02", 210}, {"01", 130}}});
  }

  void condition(const std::string& name, int target, const std::string& value, const std::string& display = "x",
                 bool masked = false) {
    test::addCondition(window, state.catalog, name, target, value, display, masked);
  }
  void analyse() { ASSERT_TRUE(subBunseki(state, window, ui, true)); }

  // The first field of the first row of a query, "" for Null, "<none>" without a row.
  std::string value(const std::string& sql) {
    auto rows = db().openSnapshot(sql);
    return rows->eof() ? "<none>" : db::toText(rows->field(0));
  }
  long count(const std::string& table, const std::string& where = "") {
    return std::stol(value("select count(*) from " + table + (where.empty() ? "" : " where " + where)));
  }

  FavoriteDialogValues values;
};

// Every column of a favorite but its name and time stamp, as "column=value"
// (what an export and import must give back).
inline std::vector<std::string> favoriteColumns(db::Connection& store, const std::string& name) {
  std::vector<std::string> columns;
  auto row = store.openSnapshot("select * from お気に入り where 名称 = " + sqlQuoted(name));
  if (row->eof()) return {"<missing " + name + ">"};
  for (int i = 0; i < row->fieldCount(); ++i)
    if (row->fieldName(i) != "名称" && row->fieldName(i) != "登録日時")
      columns.push_back(row->fieldName(i) + "=" + db::toText(row->field(i)));
  return columns;
}

// A dialog that answers as the user would: the given name (empty: cancel),
// group, flag and colour.
inline FavoriteDialog answeringDialog(std::string name, std::string group = kDefaultFavoriteGroup, bool shown = true,
                                      std::int32_t color = kNoFavoriteColor) {
  return [=](FavoriteDialogValues& v) {
    v.strFavoName = name;
    v.strFavoGroup = group;
    v.blnFavoHyouji = shown;
    v.lngFavoColor = color;
  };
}

}  // namespace kv::analyzer::favtest
