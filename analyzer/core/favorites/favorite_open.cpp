#include "analyzer/core/favorites/favorite_open.h"

#include "analyzer/core/favorites/favorite_window.h"
#include "analyzer/core/files/condition_text.h"
#include "common/db/sql_literal.h"
#include "common/errors.h"

namespace kv::analyzer {

std::vector<std::unique_ptr<AnalysisWindowModel>> subFavoOpen(AnalyzerState& state,
                                                              const FavoriteDialogValues& values) {
  requireDbMain(state);
  const std::string sql = values.strFavoName == kAllGroup
                              ? "select * from お気に入り where グループ名 = " + sqlQuoted(values.strFavoGroup)
                              : "select * from お気に入り where 名称 = " + sqlQuoted(values.strFavoName);
  std::vector<std::unique_ptr<AnalysisWindowModel>> windows;
  auto rows = state.dbMain->openSnapshot(sql);
  for (; !rows->eof(); rows->MoveNext()) {
    auto window = std::make_unique<AnalysisWindowModel>();
    prepareNewAnalysisWindow(*window);
    subJoukenLoad(state, *window, rows->text("条件"), JoukenLoadMode::Text, fieldTextOr(*rows, "コメント", " "),
                  fieldTextOr(*rows, "作者名", " "));
    window->Caption = rows->text("名称");
    windows.push_back(std::move(window));
  }
  return windows;
}

}  // namespace kv::analyzer
