#pragma once
// KVView's window: the heading of the race, its runners and its payouts,
// over a RaceViewerModel. It watches KVView.ini and shows the new race as
// soon as another program rewrites the file (programs that replace the file
// instead of writing into it are followed through its folder).

#include <QMainWindow>

#include "addins/view/core/race_viewer_model.h"

class QFileSystemWatcher;
class QLabel;
class QTableWidget;

namespace kv::view::gui {

class RaceViewerWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit RaceViewerWindow(RaceViewerModel& model, QWidget* parent = nullptr);

  RaceViewerModel& model() { return model_; }
  // Shows what the model holds.
  void showModel();

 signals:
  // The window now shows the race (or message) of a changed KVView.ini.
  void raceChanged();

 private:
  void onFileChanged();
  void watchFile();

  RaceViewerModel& model_;
  QFileSystemWatcher* watcher_ = nullptr;
  QLabel* heading1_ = nullptr;
  QLabel* heading2_ = nullptr;
  QLabel* message_ = nullptr;
  QTableWidget* runners_ = nullptr;
  QTableWidget* payouts_ = nullptr;
};

}  // namespace kv::view::gui
