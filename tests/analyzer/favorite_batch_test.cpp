// The favorites commands of KVAnalyze end to end: the built program on an app
// folder with one generated year of races (seed 1), a condition file, then
// add, a refused and an accepted overwrite, export, import with a prefix and
// an apostrophe group, recalculation of that group and the no-late-info copy.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/db/connection.h"
#include "common/text/cp932.h"
#include "tests/support/app_folder.h"

namespace kv::analyzer {
namespace {

using kv::test::shellQuoted;

class FavoriteBatchTest : public ::testing::Test {
 protected:
  kv::test::TempDir dir;
  kv::test::AppFolder folder{dir};
  const std::string& data = folder.data;
  const std::string& app = folder.app;
  std::string out, err;

  int run(const std::string& args) {
    kv::test::ProgramRun r = folder.run(KV_ANALYZE_BIN, args + " --user 作者");
    out = r.out;
    err = r.err;
    return r.exitCode;
  }


  void SetUp() override {
    ASSERT_TRUE(kv::test::generateRaceData(KV_RACEGEN_BIN, data, "--years 1 --seed 1")) << "kvracegen failed";
    folder.layOut(KV_INIT_STORE_FILE);
    // 東京 and 中山, 1200 m to 1600 m (catalog items 0 and 7).
    writeFileBytes(dir.file("cond.kvb"), utf8ToCp932("MODE, 0,,0\r\nJ000,0,0,0,0,1,1,0,0,0,0\r\nJ007,1200,1600\r\n"));
  }

  std::string query(const std::string& sql) {
    auto store = db::Connection::open(app + "/KVAnalyze.mdb");
    auto rows = store->openSnapshot(sql);
    std::string text;
    for (; !rows->eof(); rows->MoveNext())
      for (int i = 0; i < rows->fieldCount(); ++i) text += db::toText(rows->field(i)) + (i + 1 < rows->fieldCount() ? "|" : "\n");
    return text;
  }
};

TEST_F(FavoriteBatchTest, AddExportImportRecalcAndConvert) {
  const std::string name = "Owner's 東京";
  ASSERT_EQ(run("--favorite-add cond.kvb --name " + shellQuoted(name) + " --group G --color 255"), 0) << err;
  EXPECT_EQ(run("--favorite-add cond.kvb --name " + shellQuoted(name) + " --group H"), 4) << err;
  EXPECT_NE(err.find("既に登録されています。上書きしますか？"), std::string::npos);
  EXPECT_EQ(query("select グループ名 from お気に入り"), "G\n");
  EXPECT_EQ(run("--favorite-add cond.kvb --name " + shellQuoted(name) + " --yes --hidden"), 0) << err;
  EXPECT_EQ(query("select グループ名, 表示, 色 from お気に入り"), "G|0|255\n");  // group and colour kept

  ASSERT_EQ(run("--favorite-export out.kva --names " + shellQuoted(name)), 0) << err;
  EXPECT_EQ(readCp932Lines(dir.file("out.kva"))[0], "T000," + name);
  ASSERT_EQ(run("--favorite-import out.kva --prefix 複製_ --group " + shellQuoted("新'組")), 0) << err;
  EXPECT_EQ(query("select 名称, グループ名, 表示, 色, 総件数 = (select 総件数 from お気に入り where グループ名 = 'G') "
                  "from お気に入り where グループ名 <> 'G'"),
            "複製_" + name + "|新'組|0|255|1\n");

  db::Connection::open(app + "/KVAnalyze.mdb")->Execute("update お気に入り set 総件数 = 0");
  ASSERT_EQ(run("--recalc --group " + shellQuoted("新'組")), 0) << err;
  EXPECT_NE(out.find("再計算しました: 1 件"), std::string::npos) << out;
  EXPECT_EQ(query("select 名称 from お気に入り where 総件数 > 0"), "複製_" + name + "\n");

  ASSERT_EQ(run("--choku-convert"), 0) << err;
  EXPECT_EQ(query("select count(*) from お気に入り直前なし where 作者名 = '作者'"), "2\n");
}

TEST_F(FavoriteBatchTest, BadArgumentsAndAMissingImportFile) {
  EXPECT_EQ(run("--favorite-add cond.kvb"), 2);
  EXPECT_NE(err.find("--name"), std::string::npos);
  EXPECT_EQ(run("--recalc --shown --group G"), 2);
  EXPECT_EQ(run("--favorite-import missing.kva"), 3);
  EXPECT_NE(err.find("missing.kva"), std::string::npos);
}

}  // namespace
}  // namespace kv::analyzer
