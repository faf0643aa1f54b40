// Hostile names in the viewer: favorites, groups and authors of every kind
// the store may hold (also those the analyzer now refuses, kept by older
// stores) are found exactly by the window's filters and by the partial
// regeneration; display-settings items stand in the display query as names,
// never as SQL, and a name no bracket can hold is refused with a message.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/db/dialect.h"
#include "favorites/core/display_query.h"
#include "favorites/core/display_settings.h"
#include "favorites/core/viewer_generator.h"
#include "favorites/core/viewer_startup.h"
#include "favorites/core/viewer_window_model.h"
#include "tests/favorites/generator_fixture.h"

namespace kv::favorites::test {
namespace {

std::string fiftyCharacters() {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "名";
  return text;
}

const std::vector<std::pair<const char*, std::string>>& hostileNames() {
  static const std::vector<std::pair<const char*, std::string>> names = {
      {"apostrophes", "Owner's 'best'"},
      {"doubled apostrophe", "a''b"},
      {"comment dashes", "a -- b"},
      {"statement end", "x'); DROP TABLE お気に入り; --"},
      {"double quotes", "say \"hi\""},
      {"brackets", "a]b[c"},
      {"like wildcards", "100%_a*?#"},
      {"full-width quotes", "全角＇引用＂"},
      {"dollar and ampersand", "$A&B"},
      {"fifty characters", fiftyCharacters()},
      {"tab", "a\tb"},
      {"control character", "a\x01" "b"},
      {"carriage return", "a\rb"},
      {"line feed", "a\nb"},
      {"not in CP932", "𠮷野家"},
  };
  return names;
}

class HostileViewerTest : public ::testing::Test {
 protected:
  HostileViewerTest() {
    f.db().Execute("ALTER TABLE お気に入り ADD COLUMN 色 LONG DEFAULT 0");
    f.viewer.catalog.strAppPath = f.dir.path();
    subDB_Init(f.db());
    f.addRace("T", "05244811", "20241222", {{"01", "アルファ"}, {"02", "ベータ"}});
  }

  static std::vector<std::string> shownNames(const ViewerWindowModel& window) {
    std::vector<std::string> names;
    for (long row = 1; row <= window.vaSpread1.rowCount(); ++row)
      names.push_back(window.vaSpread1.text(window.nameColumn, row));
    return names;
  }

  GeneratorFixture f;
};

TEST_F(HostileViewerTest, FiltersFindEachNameGroupAndAuthorExactly) {
  for (const auto& [label, text] : hostileNames()) {
    SCOPED_TRACE(label);
    f.db().Execute("delete from お気に入り");
    f.addFavorite(text, "T競走馬データ.馬番 = '01'", text, "c", true, text);
    f.addFavorite("他", "T競走馬データ.馬番 = '02'", "G", "c", true, "作者");
    ASSERT_TRUE(funFavoCreate(f.viewer, f.ui));
    ViewerWindowModel window(f.viewer, f.ui);
    window.subOptSet();
    EXPECT_THAT(window.cboGroup.items, ::testing::Contains(text));
    EXPECT_THAT(window.cboUser.items, ::testing::Contains(text));
    window.subHyouji();
    EXPECT_EQ(window.vaSpread1.rowCount(), 2);

    window.cboGroup_Click(text);
    EXPECT_THAT(window.cboName.items, ::testing::ElementsAre("全て", text));
    window.cboName_Click(text);
    window.cboUser_Click(text);
    EXPECT_THAT(shownNames(window), ::testing::ElementsAre(text));

    // Regenerating only what is shown deletes and rewrites that favorite's
    // rows alone.
    window.mnuUpdatePart_Click();
    EXPECT_THAT(shownNames(window), ::testing::ElementsAre(text));
    EXPECT_EQ(f.rows("select 名称 from T本日のお気に入り order by 馬番"), (std::vector<std::string>{text, "他"}));
  }
}

// A column the test adds under any name, with SQLite's own quoting (the
// dialect would read a double-quoted name as a text).
void addColumn(db::Connection& store, const std::string& table, const std::string& column) {
  const std::string sql =
      "ALTER TABLE " + db::quoteIdentifier(table) + " ADD COLUMN " + db::quoteIdentifier(column) + " CHAR(50)";
  ASSERT_EQ(sqlite3_exec(store.handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

TEST_F(HostileViewerTest, DisplayItemsStandAsNamesNeverAsSql) {
  f.addFavorite("一番", "T競走馬データ.馬番 = '01'");
  ASSERT_TRUE(funFavoCreate(f.viewer, f.ui));
  DisplayFilters filters;
  filters.date = "2024/12/22";
  for (const auto& [label, text] : hostileNames()) {
    SCOPED_TRACE(label);
    const bool bracketHoldsIt = text.find(']') == std::string::npos;
    addColumn(f.db(), "お気に入り", text);
    db::Statement item = f.db().prepare("insert into 本日のお気に入り表示設定 values (?, 0, 7, 'お気に入り')");
    item.bind(1, text);
    item.step();

    saveShownItems(f.db(), {"名称", text});
    EXPECT_THAT(readShownItemNames(f.db()), ::testing::ElementsAre("名称", text));
    saveItemWidth(f.db(), text, 12.5);
    const std::vector<DisplayItem> shown = readShownItems(f.db());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].item, text);
    EXPECT_EQ(shown[1].size, 12.5);

    if (!bracketHoldsIt) {
      try {
        buildDisplayQuery(filters, shown, DisplayColumns::read(f.db()));
        ADD_FAILURE() << "a name no bracket can hold was taken";
      } catch (const KvError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("名前に「]」は使えません: " + text));
      }
      saveShownItems(f.db(), {});
      continue;
    }
    const DisplayQuery query = buildDisplayQuery(filters, shown, DisplayColumns::read(f.db()));
    auto rows = f.db().openSnapshot(query.text());
    ASSERT_EQ(rows->fieldCount(), 4);
    EXPECT_EQ(rows->fieldName(3), text);
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(rows->text(text), "");  // the column is empty: the item named it, nothing ran
    rows.reset();
    EXPECT_TRUE(f.db().tableExists("お気に入り"));
    saveShownItems(f.db(), {});
  }
}

}  // namespace
}  // namespace kv::favorites::test
