#include "tests/favorites_gui/viewer_app_folder.h"

#include <filesystem>

#include "common/db/sql_literal.h"

namespace kv::favorites::test {
namespace {

struct StoredFavorite {
  const char* name;
  const char* group;
  const char* author;
  const char* where;  // in today's table names, as the analyzer stores it
  const char* rates;  // 勝率, 連対率, 複勝率, 単回収率, 複回収率
  int color;
};

// 勝率 20 and 連対率 50 equal the default thresholds; 連対率 50.5 and 勝率 25
// are above them; 本命印 paints its name red.
const StoredFavorite kFavorites[] = {
    {"一番人気", "人気", "作者A", "T競走馬データ.基準人気順位 = 1", "20, 50.5, 60, 90, 95", 0},
    {"本命印", "印", "作者B", "T競走馬データ.総合印 = '1'", "25, 50, 70, 110, 85", 255},
    {"長距離", "コース", "作者A", "T番組データ.距離 >= 2000", "10, 20, 30, 80, 81", 0},
};

}  // namespace

ViewerAppFolder::ViewerAppFolder() {
  if (!kv::test::generateRaceData(KV_RACEGEN_BIN, folder_.data, "--years 1 --races-per-day 4 --seed 1")) {
    failure_ = "kvracegen failed";
    return;
  }
  folder_.layOut(KV_INIT_STORE_FILE);
  const kv::test::ProgramRun init = folder_.run(KV_ANALYZE_BIN, "--init --user テスト");
  if (init.exitCode != 0) {
    failure_ = "KVAnalyze --init failed: " + init.err;
    return;
  }
  for (const StoredFavorite& f : kFavorites) {
    execute(std::string("INSERT INTO お気に入り (名称, グループ名, 表示, ＷＨＥＲＥ文, 総件数, 勝率, 連対率, 複勝率, 単回収率, "
                        "複回収率, コメント, 作者名, 色) VALUES (") +
            sqlQuoted(f.name) + ", " + sqlQuoted(f.group) + ", True, " + sqlQuoted(f.where) + ", 100, " + f.rates +
            ", 'コメント', " + sqlQuoted(f.author) + ", " + std::to_string(f.color) + ")");
  }
  std::filesystem::copy_file(store(), dir_.file("pristine.mdb"));
  appEnv_ = std::make_unique<kv::test::ScopedEnv>("KV_APPDIR", folder_.app);
  winEnv_ = std::make_unique<kv::test::ScopedEnv>("KV_WINDIR", folder_.windir);
}

void ViewerAppFolder::restore() const {
  // No connection is open between tests: a log of the store's last writes
  // left beside it would belong to the file being replaced.
  for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(store() + suffix);
  std::filesystem::copy_file(dir_.file("pristine.mdb"), store(), std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(folder_.app + "/KVView.ini");
}

std::vector<std::string> ViewerAppFolder::rows(const std::string& sql) const {
  auto db = db::Connection::open(store());
  std::vector<std::string> out;
  for (auto rs = db->openSnapshot(sql); !rs->eof(); rs->MoveNext()) {
    std::string line;
    for (int i = 0; i < rs->fieldCount(); ++i) line += (i ? "|" : "") + db::toText(rs->field(i));
    out.push_back(line);
  }
  return out;
}

void ViewerAppFolder::execute(const std::string& sql) const { db::Connection::open(store())->Execute(sql); }

kv::test::ProgramRun ViewerAppFolder::runViewer(const std::string& args) const {
  return folder_.run(KV_FAVORITES_BIN, args);
}

}  // namespace kv::favorites::test
