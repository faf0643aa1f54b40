/*
 * Writes display settings to the store and turns database errors into log entries, so callers see
 * no KvError from a failed write. Widths go through the connection passed in, one title at a time,
 * while colours go through the state's main connection.
 */
#include "analyzer/core/model/window_settings_store.h"

#include "common/db/sql_literal.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {

void storeResultColumnWidth(db::Connection& db, const Grid& vaSpread2, long col) {
  try {
    const std::string title = vaSpread2.text(col, 0);
    const double width = vaSpread2.columnWidth(col);
    if (title.empty() || width <= 0) return;
    const std::string size = db::numberText(width);
    // The update reports how many rows it changed; zero means the title has no row yet, and only
    // then is one inserted, so repeated resizing adds no duplicates.
    if (db.Execute("UPDATE 分析結果表示設定 SET サイズ=" + size + " WHERE 項目名=" + sqlQuoted(title)) == 0)
      db.Execute("INSERT INTO 分析結果表示設定 VALUES(" + sqlQuoted(title) + ",0," + size + ")");
  } catch (const KvError& e) {
    errorLogger().error(e, "vaSpread2_ColWidthChange");
  }
}

bool saveColorSettings(AnalyzerState& state, const ColorSettings& colors) {
  state.colors = colors;
  try {
    // A missing store is thrown here so that it takes the same path as a failed write: logged,
    // then false.
    if (!state.dbMain) throw KvError(err::kDbFileNotFound, "ストアが開かれていません");
    auto rs = state.dbMain->openDynaset("select * from 色設定");
    rs->Edit();
    rs->setField("回収率値", std::int64_t{colors.回収率値});
    rs->setField("回収率色", std::int64_t{colors.回収率色});
    rs->setField("勝率値", std::int64_t{colors.勝率値});
    rs->setField("勝率色", std::int64_t{colors.勝率色});
    rs->setField("連対率値", std::int64_t{colors.連対率値});
    rs->setField("連対率色", std::int64_t{colors.連対率色});
    rs->setField("複勝率値", std::int64_t{colors.複勝率値});
    rs->setField("複勝率色", std::int64_t{colors.複勝率色});
    rs->Update();
    return true;
  } catch (const KvError& e) {
    errorLogger().error(e, "Command2_Click");
    return false;
  }
}

}  // namespace kv::analyzer
