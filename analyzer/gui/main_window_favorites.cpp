// The main window's favorites commands: open, organize (tree and grid),
// export, import, recalculation and the aggregated favorites. Each shows its
// dialog, then hands the work to the core.

#include <QApplication>

#include "analyzer/core/favorites/favorite_export.h"
#include "analyzer/core/favorites/favorite_open.h"
#include "analyzer/core/syukei/syukei_favorite_add.h"
#include "analyzer/core/syukei/syukei_favorite_open.h"
#include "analyzer/core/syukei/syukei_today.h"
#include "analyzer/gui/analysis_window.h"
#include "analyzer/gui/condition_display_window.h"
#include "analyzer/gui/favorite_import_dialog.h"
#include "analyzer/gui/favorite_organizer_window.h"
#include "analyzer/gui/favorite_tree_dialog.h"
#include "analyzer/gui/main_window.h"
#include "analyzer/gui/recalc_dialog.h"
#include "analyzer/gui/syukei_open_dialog.h"

namespace kv::analyzer::gui {

FavoriteDialog MainWindow::favoriteDialog() { return FavoriteTreeDialog::shower(session_, this); }

// Opens the chosen favorites, one new analysis window for each model that subFavoOpen returns. The
// dialog reports through values: an empty strFavoName means nothing was chosen, and the command
// ends before the core is called.
void MainWindow::mnuFavoOpen_Click() {
  guarded("mnuFavoOpen_Click", [this] {
    FavoriteDialogValues values;
    values.intFavoMode = FavoMode::Open;
    favoriteDialog()(values);
    if (values.strFavoName.empty()) return;
    for (auto& opened : subFavoOpen(session_.state, values)) {
      AnalysisWindow& window = LoadNewDoc();
      // The caption is copied first because the next line moves the whole model away, strings
      // included. That move also replaces the model LoadNewDoc gave the window, so the title and
      // the controls have to be set again afterwards.
      const std::string caption = opened->Caption;
      window.model() = std::move(*opened);
      window.setCaption(caption);
      window.refreshFromModel();
    }
  });
}

void MainWindow::mnuFavoMnt1_Click() {
  guarded("mnuFavoMnt_1_Click", [this] {
    FavoriteDialogValues values;
    values.intFavoMode = FavoMode::Organize;
    favoriteDialog()(values);
    // Only an organizer on screen is refreshed here. One that is hidden or not yet made gets its
    // data from load() when mnuFavoMnt2_Click shows it.
    if (organizer_ && organizer_->isVisible()) organizer_->subHyouji();
  });
}

FavoriteOrganizerWindow& MainWindow::organizer() {
  // organizer_ is a QPointer, so it turns null by itself if the window is destroyed, and the next
  // call then makes a new one. Ownership lies with this window as the Qt parent.
  if (!organizer_) {
    auto show = [this](const std::string& text, const std::string& name, long topRow) {
      ConditionDisplayWindow& display = conditionDisplay();
      display.model().ShowJouken2(text, name, topRow);
      display.present();
    };
    organizer_ = new FavoriteOrganizerWindow(session_, show, this);
  }
  return *organizer_;
}

void MainWindow::mnuFavoMnt2_Click() {
  FavoriteOrganizerWindow& window = organizer();
  window.load();
  window.show();
  window.raise();
  window.activateWindow();
}

void MainWindow::mnuExport_Click() {
  guarded("mnuExport_Click", [this] {
    FavoriteDialogValues values;
    values.intFavoMode = FavoMode::ExportSelection;
    // The dialog is built here instead of through favoriteDialog() because its model is still
    // needed after exec(): exportWhere holds the selection to export. An accepted dialog without
    // that value exports nothing.
    FavoriteTreeDialog dialog(session_, values, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.model().exportWhere) return;
    session_.ui.doEvents();
    subFavoExport(session_.state, *dialog.model().exportWhere, session_.ui);
  });
}

void MainWindow::mnuInport_Click() {
  guarded("mnuInport_Click", [this] {
    FavoriteImportDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    session_.ui.doEvents();
    FavoriteDialogValues values;
    const FavoImportOutcome outcome = subFavoImport(session_.state, dialog.model().groupOverride(),
                                                    dialog.model().namePrefix(), values, session_.ui);
    // A dialog closed without a file and a completed import both stay silent. Only an import that
    // stopped partway is reported, with its path, line number and error text.
    if (outcome.fileChosen && !outcome.completed)
      session_.ui.message("お気に入りのインポートを " + outcome.path + " の " + std::to_string(outcome.stoppedAtLine) +
                              " 行目で中止しました。\n" + outcome.error,
                          MsgIcon::Exclamation);
    // Runs after every outcome of the import, a stopped one included, so a visible organizer shows
    // what the database now holds.
    if (organizer_ && organizer_->isVisible()) organizer_->subHyouji();
  });
}

void MainWindow::mnuFavoSaiKeisan_Click() {
  guarded("mnu_FavoSaiKeisan_Click", [this] {
    RecalcDialog dialog(requireDbMain(session_.state), this);
    if (dialog.exec() != QDialog::Accepted) return;
    session_.ui.doEvents();
    subFavoRecalc(session_.state, dialog.model().whereText(), session_.ui);
    session_.ui.progressHide();
  });
}

void MainWindow::mnuSyukeiFavoAdd_Click() {
  AnalysisWindow* w = activeAnalysisWindow();
  if (!w) return;
  guarded("mnuSyukeiFavoAdd_Click", [&] {
    syukei::mnuSyukeiFavoAdd(session_.state, w->model(), session_.ui);
    w->refreshFromModel();
  });
}

void MainWindow::mnuSyukeiFavoOpen_Click() {
  guarded("mnuSyukeiFavoOpen_Click", [this] {
    // Collects the windows made during the call. The core fills each model after the second
    // callback has handed it out, so captions and controls can only be brought up to date once
    // subSyukeiFavoOpen has returned.
    std::vector<AnalysisWindow*> opened;
    syukei::subSyukeiFavoOpen(
        session_.state,
        [this](syukei::SyukeiOpenModel& model) {
          // The model is loaded before the dialog is built on it. The dialog's result is not read
          // here; the choice travels back to the core inside the model.
          model.Form_Load(session_.state);
          SyukeiOpenDialog dialog(model, this);
          dialog.exec();
        },
        [this, &opened]() -> AnalysisWindowModel& {
          opened.push_back(&LoadNewDoc());
          return opened.back()->model();
        });
    for (AnalysisWindow* w : opened) {
      w->setCaption(w->model().Caption);
      w->refreshFromModel();
    }
  });
}

void MainWindow::mnuSyukeiFavorite_Click() {
  guarded("mnuSyukeiFavorite_Click", [this] {
    syukei::subSyukeiFavorite(session_.state, session_.ui);
    session_.ui.progressHide();
  });
}

}  // namespace kv::analyzer::gui
