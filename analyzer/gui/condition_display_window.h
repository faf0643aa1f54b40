#pragma once
// ConditionDisplayWindow (frmJouRireki): one window, not modal, showing the
// conditions of an analysis-history row (or of a favorite) over
// ConditionDisplayModel, with "この条件に戻す", "この条件で新たに開く",
// "このお気に入りを削除" and "閉じる".

#include <QPushButton>
#include <QWidget>
#include <functional>

#include "analyzer/core/model/condition_display_model.h"
#include "analyzer/gui/analyzer_session.h"
#include "common/gui/grid_view.h"

namespace kv::analyzer::gui {

class ConditionDisplayWindow : public QWidget {
  Q_OBJECT

 public:
  struct Hooks {
    // A new analysis window (LoadNewDoc), its model returned.
    std::function<AnalysisWindowModel&()> loadNewDoc;
    // A window's model was rewritten: its views are refreshed.
    std::function<void(AnalysisWindowModel&)> modelChanged;
    // The organizer refreshes itself after a deletion.
    std::function<void(long organizerRow)> refreshOrganizer;
  };

  ConditionDisplayWindow(AnalyzerSession session, Hooks hooks, QWidget* parent = nullptr);

  ConditionDisplayModel& model() { return model_; }
  // Shows what the model holds now (after ShowJouken / ShowJouken2).
  void present();

  kv::gui::GridView* vaSpread3() const { return grid_; }
  QPushButton* Command1() const { return command1_; }
  QPushButton* Command2() const { return command2_; }
  QPushButton* cmdDel() const { return cmdDel_; }
  QPushButton* cmdClose() const { return cmdClose_; }

 private:
  void syncFromModel();

  AnalyzerSession session_;
  Hooks hooks_;
  ConditionDisplayModel model_;
  kv::gui::GridView* grid_;
  QPushButton* command1_;
  QPushButton* command2_;
  QPushButton* cmdDel_;
  QPushButton* cmdClose_;
};

}  // namespace kv::analyzer::gui
