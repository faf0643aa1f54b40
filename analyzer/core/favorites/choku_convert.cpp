/*
 * Refills the table of favorites without late information by loading each stored condition text
 * into a temporary window, deriving a WHERE text from it and copying the remaining columns.
 * mnu_ChokuHen asks, shows the progress window and catches store errors around subChokuConvert,
 * which lets them through. Each favorite processed to the end raises exactly one of the three
 * counters.
 */
#include "analyzer/core/favorites/choku_convert.h"

#include "analyzer/core/favorites/favorite_statistics.h"
#include "analyzer/core/favorites/favorite_window.h"
#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {

std::string chokuEmptyWhereMessage(const std::string& group, const std::string& name) {
  return "グループ＝" + group + "、名称＝［" + name + "］はＷＨＥＲＥ条件が全てなくなったので、登録できません";
}

std::string chokuWhereFailureMessage(const std::string& group, const std::string& name, const WhereFailure& failure) {
  return "グループ＝" + group + "、名称＝［" + name + "］：" + whereFailureMessage(failure);
}

ChokuConvertOutcome subChokuConvert(AnalyzerState& state, Ui& ui) {
  db::Connection& store = requireDbMain(state);
  ChokuConvertOutcome outcome;
  store.Execute("delete * from お気に入り直前なし");
  auto target = store.openDynaset("select * from お気に入り直前なし");
  // Stores upgraded before the copy had an author column keep working without it.
  const bool targetHasAuthor = target->fieldIndex("作者名") >= 0;
  auto source = store.openSnapshot("select * from お気に入り");
  for (; !source->eof(); source->MoveNext()) {
    ui.doEvents();
    // A new window for each favorite keeps the conditions, statistics and comment of one from
    // reaching the next.
    AnalysisWindowModel window;
    prepareNewAnalysisWindow(window);
    const std::string group = source->text("グループ名");
    const std::string name = source->text("名称");
    const std::string conditions = source->text("条件");
    // This load has to come before favoriteWhereText and writeFavoriteStatistics, which read the
    // window it fills. The returned count is kept for 直前省略有無.
    const int removed = subJoukenLoad(state, window, conditions, JoukenLoadMode::TextWithoutLateInfo,
                                      source->text("コメント"), source->text("作者名"));
    window.Caption = name;
    const WhereText where = favoriteWhereText(state, window);
    // Failure is tested before emptiness, so a favorite whose text could not be built counts as
    // refused even if that text is empty.
    if (where.failure) {
      ui.message(chokuWhereFailureMessage(group, name, *where.failure));
      ++outcome.refused;
      continue;
    }
    if (where.text.empty()) {
      ui.message(chokuEmptyWhereMessage(group, name));
      ++outcome.skipped;
      continue;
    }
    // Both reasons for leaving a favorite out have been dealt with above, so no new row is begun
    // for one that is not written.
    target->AddNew();
    target->setField("名称", name);
    target->setField("グループ名", source->field("グループ名"));
    target->setField("表示", source->field("表示"));
    // The stored conditions still contain the rows that the WHERE text lacks, so the two columns
    // differ in content whenever 直前省略有無 is true.
    target->setField("条件", conditions);
    target->setField("ＷＨＥＲＥ文", where.text);
    writeFavoriteStatistics(*target, window.vaSpread2);
    target->setField("コメント", window.txtComment);
    target->setField("直前省略有無", removed != 0 ? db::kTrue : db::kFalse);
    if (targetHasAuthor) target->setField("作者名", source->field("作者名"));
    target->Update();
    ++outcome.converted;
  }
  return outcome;
}

std::optional<ChokuConvertOutcome> mnu_ChokuHen(AnalyzerState& state, Ui& ui) {
  if (ui.msgBox({kChokuConvertQuestion, MsgButtons::YesNo, MsgIcon::Question, {}, false}) != MsgAnswer::Yes)
    return std::nullopt;
  // The progress window while the favorites are read; it closes however the
  // conversion ends.
  ui.progressLabel(kChokuConvertProgress);
  ui.progressShow();
  struct ProgressClose {
    Ui& ui;
    ~ProgressClose() { ui.progressHide(); }
  } progressClose{ui};
  try {
    return subChokuConvert(state, ui);
  } catch (const KvError& e) {
    // The counts reached so far are lost with the exception. The caller gets the same empty result
    // as after a declined question, and only the log tells the two apart.
    errorLogger().error(e, "mnu_ChokuHen");
    return std::nullopt;
  }
}

}  // namespace kv::analyzer
