#pragma once
// ConditionViewerWindow (frmView): a condition file shown read-only: the
// comment beside its label, the condition grid, the split button cmdSplit
// (drag it to share the height between the grids) and the result grid.
// Geometry comes from ConditionViewerModel in twips.

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "analyzer/core/model/condition_viewer_model.h"
#include "analyzer/gui/analyzer_session.h"
#include "common/gui/grid_view.h"

namespace kv::analyzer::gui {

class ConditionViewerWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ConditionViewerWindow(AnalyzerSession session, QWidget* parent = nullptr);

  ConditionViewerModel& model() { return model_; }
  const std::string& tag() const { return tag_; }
  void setTag(const std::string& path) { tag_ = path; }
  void setCaption(const std::string& caption);

  // Reads a condition file into the window.
  void load(const std::string& path);

  kv::gui::GridView* vaSpread2() const { return vaSpread2_; }
  kv::gui::GridView* vaSpread3() const { return vaSpread3_; }
  QPushButton* cmdSplit() const { return cmdSplit_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeControls();

  AnalyzerSession session_;
  ConditionViewerModel model_;
  std::string tag_;
  QLabel* lblComment_;
  QPlainTextEdit* txtComment_;
  kv::gui::GridView* vaSpread3_;
  QPushButton* cmdSplit_;
  kv::gui::GridView* vaSpread2_;
  int dragOffset_ = -1;  // from the split button's top to the mouse, while dragging
};

}  // namespace kv::analyzer::gui
