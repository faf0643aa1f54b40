#include "analyzer/core/favorites/favorite_export.h"

#include <vector>

#include "analyzer/core/favorites/favorite_window.h"
#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/db/sql_literal.h"
#include "common/errors.h"
#include "common/text/cp932.h"

namespace kv::analyzer {

std::string favoriteExportWhere(bool shownOnly, const std::vector<std::string>& names) {
  if (shownOnly) return "WHERE 表示=True";
  if (names.empty()) return {};
  std::string where = "WHERE ";
  for (std::size_t i = 0; i < names.size(); ++i) where += (i ? " OR " : "") + std::string("名称=") + sqlQuoted(names[i]);
  return where;
}

std::string favoriteColorText(std::int32_t color) {
  return color < 0 ? std::to_string(color) : " " + std::to_string(color);
}

std::optional<int> subFavoExport(AnalyzerState& state, const std::string& where, Ui& ui) {
  const auto path = ui.saveFileName({"お気に入りのエクスポート", kFavoriteFileFilter, {}, {}});
  if (!path || path->empty()) return std::nullopt;
  requireDbMain(state);

  std::vector<std::string> lines;
  int written = 0;
  auto rows = state.dbMain->openSnapshot("select * from お気に入り " + where);
  for (; !rows->eof(); rows->MoveNext()) {
    AnalysisWindowModel window;
    prepareNewAnalysisWindow(window);
    subJoukenLoad(state, window, rows->text("条件"), JoukenLoadMode::Text, fieldTextOr(*rows, "コメント", " "),
                  rows->text("作者名"));
    window.Caption = rows->text("名称");
    const auto shown = db::toNumber(rows->field("表示"));
    lines.push_back("T000," + window.Caption);
    lines.push_back("T001," + rows->text("グループ名"));
    lines.push_back(std::string("T002,") + (shown && *shown != 0 ? "True" : "False"));
    lines.push_back("T003," + favoriteColorText(favoriteColor(*rows)));
    std::string unused;
    subJoukenSave(state, window, unused, JoukenSaveMode::OpenFile, false, ui, &lines);
    ++written;
  }
  rows->Close();
  writeCp932Lines(*path, lines);
  return written;
}

}  // namespace kv::analyzer
