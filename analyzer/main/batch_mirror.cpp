/*
 * Rebuilds the mirrors of the files named on the command line or, when none is named, of those
 * configured databases that are in Access format. The files are handled one after another; a
 * failure is counted and the rest still run, so the exit status is 1 if at least one failed.
 */
#include "analyzer/main/batch_mirror.h"

#include <iostream>
#include <string>
#include <vector>

#include "common/ui/console_ui.h"
#include "common/db/jet_file.h"
#include "common/db/jet_mirror.h"
#include "common/settings/velk_settings.h"

namespace kv::analyzer {

bool isBatchMirrorCommand(int argc, char** argv) {
  // argc is tested first because argv[1] may be absent; the option counts only as the first
  // argument, which is why the file names start at index 2.
  return argc >= 2 && std::string(argv[1]) == "--mirror";
}

const char* batchMirrorHelp() {
  return "使い方: KVAnalyze --mirror [FILE.mdb …]\n"
         "\n"
         "  VELK のレースデータベース（Access 形式の .mdb）を読むための SQLite ミラーを作り直します。\n"
         "  ファイルを指定しないときは VELK.INI の DBDir にある velk_this.mdb、velk_data.mdb、\n"
         "  velk_code.mdb、velk_keto.mdb のうち Access 形式のものを対象にします。\n"
         "  ミラーは元ファイルの隣（書き込めないときは ~/.cache/kv/jet-mirrors/）に置かれ、\n"
         "  元ファイルが更新されると次に開くときにも自動で作り直されます。\n";
}

int runBatchMirrorCommand(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 2; i < argc; ++i) files.emplace_back(argv[i]);
  if (files.empty()) {
    VelkSettings velk;
    GetIniFile(velk);
    // Paths in another format are left out here, so they do not count as failures; a file named by
    // the user is not filtered and ends as NoSource.
    for (const auto* path : {&velk.strThisMdb, &velk.strDataMdb, &velk.strCodeMdb, &velk.strKetoMdb})
      if (db::isJetFile(*path)) files.push_back(*path);
    if (files.empty()) {
      std::cout << "Access 形式のレースデータベースはありません（DBDir: "
                << (velk.strDBDir.empty() ? "未設定" : velk.strDBDir) << "）\n";
      return 0;
    }
  }

  ConsoleUi ui("KVAnalyze", std::cout);
  int failures = 0;
  for (const auto& file : files) {
    const db::MirrorResult r = db::updateMirror(file, &ui, true);
    switch (r.status) {
      // A mirror reported as fresh counts as success just like a rebuilt one.
      case db::MirrorStatus::Fresh:
      case db::MirrorStatus::Rebuilt:
        std::cout << file << " → " << r.mirror.value_or("") << "（" << r.tables << " テーブル、" << r.rows
                  << " 行）\n";
        break;
      case db::MirrorStatus::NoSource:
        std::cerr << file << ": Access 形式のデータベースではありません\n";
        ++failures;
        break;
      case db::MirrorStatus::Cancelled:
        std::cerr << file << ": 中止しました（以前のミラーはそのままです）\n";
        ++failures;
        break;
      case db::MirrorStatus::Failed:
        std::cerr << file << ": " << r.message << '\n';
        ++failures;
        break;
    }
  }
  return failures ? 1 : 0;
}

}  // namespace kv::analyzer
