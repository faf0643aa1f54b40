#pragma once
// BaseSettingsDialog (frmBaseSet, "基本設定"): the author name that new
// analyses and favorites carry. Shows the current name in txtUser; the
// caller decides what an empty entry means and where the name is stored.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace kv::gui {

class BaseSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BaseSettingsDialog(const QString& currentUser, QWidget* parent = nullptr);

  // Runs the dialog modally: the text on ＯＫ, nothing on キャンセル (or when
  // closed).
  std::optional<QString> ask();

  QLineEdit* txtUser() const { return txtUser_; }
  QPushButton* cmdOk() const { return cmdOk_; }
  QPushButton* cmdCan() const { return cmdCan_; }

 private:
  QLineEdit* txtUser_;
  QPushButton* cmdOk_;
  QPushButton* cmdCan_;
};

}  // namespace kv::gui
