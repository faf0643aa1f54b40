/*
 * Runs start-up with console answers in place of dialogs, then reports the store, the race data
 * folder and the author name, and probes the linked tables with a row count. Start-up fills the
 * state that the report and the probe read, so both wait until its result has been checked. A link
 * that does not answer is printed but leaves the exit status at 0.
 */
#include "analyzer/main/batch_init.h"

#include <iostream>

#include "analyzer/core/startup/startup.h"
#include "common/ui/console_ui.h"
#include "common/db/connection.h"
#include "common/db/sql_literal.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {

int runBatchInit(const std::optional<std::string>& user) {
  ConsoleUi ui("KVAnalyze", std::cout);
  if (user) ui.baseSettingsAnswers = {user, user};
  AnalyzerState state;
  Startup startup(state, ui);
  StartupResult result = startup.Main([] { std::cout << "メインウィンドウを表示します（--init のため表示せずに終了）\n"; });
  if (!result.ok) {
    std::cerr << "KVAnalyze: 起動できませんでした: " << result.failure << '\n';
    // The last logged error is added only when the failure text does not already contain it, so
    // the same description is not printed twice.
    if (auto& last = errorLogger().lastError(); last && result.failure.find(last->description) == std::string::npos)
      std::cerr << "KVAnalyze: " << last->description << " (" << errorLogger().logPath() << ")\n";
    return 1;
  }

  const Catalog& c = state.catalog;
  std::cout << "ストア: " << c.strDBName << '\n'
            << "レースデータ: " << (state.velk.strDBDir.empty() ? "(VELK.INI に DBDir がありません)" : state.velk.strDBDir)
            << '\n'
            << (result.storeCreated ? "ストアを作成しました\n" : "")
            << (result.initialised ? "初期化しました（最適化・リンク再作成・アドイン管理登録）\n"
                                   : "初期化を省略しました（INIT= 指定、バージョンと DBDir が同じ）\n")
            << "作者名: " << (state.strUser == " " ? "(未登録)" : state.strUser) << '\n';

  int linked = 0, answering = 0;
  for (const auto* list : {&c.strThisLink, &c.strDataLink, &c.strCodeLink, &c.strKetoLink, &c.strHensaLink}) {
    // Entry 0 of a list is skipped: a list of size 5 gives four probes, one of size 0 or 1 gives
    // none.
    for (size_t i = 1; i < list->size(); ++i) {
      ++linked;
      // Caught per table, so one broken link does not end the probe of the rest.
      try {
        state.dbMain->openSnapshot("SELECT COUNT(*) FROM " + sqlName((*list)[i]));
        ++answering;
      } catch (const KvError& e) {
        std::cout << "リンクできていません: " << (*list)[i] << "（" << e.what() << "）\n";
      }
    }
  }
  std::cout << "リンクテーブル: " << answering << " / " << linked << " が SELECT COUNT(*) に答えました\n";
  return 0;
}

}  // namespace kv::analyzer
