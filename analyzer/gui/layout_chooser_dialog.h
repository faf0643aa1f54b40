#pragma once
// LayoutChooserDialog (frmIchiranSentaku): the list of list layouts the list
// tab can show. A mouse click on an entry chooses it; the arrow keys only move
// the selection and Enter chooses the selected entry. The rules live in
// LayoutChooser; this window feeds it the clicks and keys.

#include <QDialog>
#include <QListWidget>
#include <optional>
#include <string>

#include "analyzer/core/list/layout_chooser.h"

namespace kv::analyzer::gui {

class LayoutChooserDialog : public QDialog {
  Q_OBJECT

 public:
  LayoutChooserDialog(AnalyzerState& state, LayoutChooser& chooser, QWidget* parent = nullptr);

  // Shows the list modally with `current` selected; the chosen layout, or
  // nothing when the window was closed without a choice.
  std::optional<std::string> choose(const std::string& current);

  QListWidget* List1() const { return list_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void take(const std::optional<std::string>& choice);

  AnalyzerState& state_;
  LayoutChooser& chooser_;
  QListWidget* list_;
  std::optional<std::string> chosen_;
  bool rowChangedInPress_ = false;
};

}  // namespace kv::analyzer::gui
