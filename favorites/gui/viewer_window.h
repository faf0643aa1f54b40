#pragma once
// frmKVFavorites, the today's-favorites window, over its model: the date
// box, the course and race options, the group, name and author boxes, the
// list grid vaSpread1, the calendar for a past day, the menus 更新, オプション
// and コピー and the grid's pop-up menu 編集. Every control is named after
// its control in the model (optBa_1, optRace_12, …). The window shows the
// model and hands it the user's clicks; after each it shows the model again,
// so a click the model ignored (while a run is under way) is undone on
// screen too. Closing the window ends the program.

#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "common/gui/grid_view.h"
#include "common/gui/window_placement.h"
#include "common/ui/ui.h"
#include "favorites/core/viewer_window_model.h"
#include "favorites/gui/clickable_label.h"

namespace kv::favorites::gui {

class ViewerWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The model and the Ui must outlive the window.
  ViewerWindow(ViewerWindowModel& model, Ui& ui, QWidget* parent = nullptr);

  ViewerWindowModel& model() { return model_; }
  // Shows the whole model: boxes, options, calendar and grid.
  void showModel();

  static kv::gui::WindowPlacement placement();

  kv::gui::GridView* vaSpread1() const { return grid_; }
  QComboBox* cboYmd() const { return cboYmd_; }
  QComboBox* cboGroup() const { return cboGroup_; }
  QComboBox* cboName() const { return cboName_; }
  QComboBox* cboUser() const { return cboUser_; }
  QRadioButton* optBa(int index) const { return optBa_[static_cast<std::size_t>(index)]; }
  QRadioButton* optRace(int index) const { return optRace_[static_cast<std::size_t>(index)]; }
  QCalendarWidget* MonthView1() const { return calendar_; }
  QMenu* mnuHenshu() const { return popup_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildFilters();
  // A frame of option buttons named prefix + index, each click handed to the model.
  template <std::size_t N>
  QGroupBox* optionFrame(const char* name, const QString& caption, const char* optionPrefix,
                         std::array<QRadioButton*, N>& options, void (ViewerWindowModel::*click)(int));
  void buildMenus();
  QComboBox* comboBox(const char* name);
  ClickableLabel* label(const char* name, const QString& caption);
  void connectGrid();
  // Runs a model command, then shows the model.
  template <typename Command>
  void run(Command&& command);
  void showFilters();
  void showGrid();
  void showDisplaySettings();
  void placeCalendar();

  ViewerWindowModel& model_;
  Ui& ui_;
  QComboBox* cboYmd_ = nullptr;
  QComboBox* cboGroup_ = nullptr;
  QComboBox* cboName_ = nullptr;
  QComboBox* cboUser_ = nullptr;
  QGroupBox* fraBa_ = nullptr;
  QGroupBox* fraRace_ = nullptr;
  std::array<QRadioButton*, ViewerWindowModel::kCourseOptions> optBa_{};
  std::array<QRadioButton*, ViewerWindowModel::kRaceOptions> optRace_{};
  kv::gui::GridView* grid_ = nullptr;
  QLabel* noItemsNotice_ = nullptr;
  QCalendarWidget* calendar_ = nullptr;
  QPushButton* command2_ = nullptr;
  QMenu* popup_ = nullptr;
};

}  // namespace kv::favorites::gui
