/*
 * Fills the list of the open window from 集計お気に入り and turns the selection into strFavoName.
 * Form_Load has to run before the button handlers, because it clears what an earlier showing left
 * behind.
 */
#include "analyzer/core/syukei/syukei_open_model.h"

#include "analyzer/core/syukei/syukei_tables.h"
#include "common/db/access_layer.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer::syukei {

void SyukeiOpenModel::Form_Load(AnalyzerState& state) {
  List1.clear();
  ListIndex = -1;
  strFavoName.clear();
  closed = false;
  try {
    requireDbMain(state);
    if (!state.dbMain->tableExists(kSyukeiTable)) return;  // no aggregated favorite yet
    db::RecordsetPtr rows = db::TBOpr(*state.dbMain, std::string("select * from ") + kSyukeiTable);
    if (!rows) return;
    for (; !rows->eof(); rows->MoveNext()) List1.push_back(trimBlanks(rows->text("名称")));
    rows->Close();
  } catch (const KvError& e) {
    errorLogger().error(e, "frmSyukeiOpen");
  }
  if (!List1.empty()) ListIndex = 0;
}

void SyukeiOpenModel::Command1_Click() {
  // With ListIndex -1 or past the end, strFavoName keeps the empty text set by Form_Load, so
  // nothing is chosen.
  if (ListIndex >= 0 && ListIndex < static_cast<int>(List1.size()))
    strFavoName = List1[static_cast<std::size_t>(ListIndex)];
  closed = true;
}

void SyukeiOpenModel::Command2_Click() { closed = true; }

}  // namespace kv::analyzer::syukei
