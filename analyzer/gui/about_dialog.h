#pragma once
// AboutDialog (frmKVAbout): title, version, the description the main window
// sets, a notice, three links, "OK" and the system-information button. The
// links turn italic while the mouse is over them.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

namespace kv::analyzer::gui {

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  // The system-information tools tried in order (the first installed one is
  // started).
  static const QStringList& systemInfoTools();
  static constexpr const char* kNoSystemInfo = "現時点ではｼｽﾃﾑ情報を使用できません";

  explicit AboutDialog(QWidget* parent = nullptr);

  void setDescription(const QString& text) { lblDescription_->setText(text); }

  QLabel* lblTitle() const { return lblTitle_; }
  QLabel* lblVersion() const { return lblVersion_; }
  QLabel* lblDescription() const { return lblDescription_; }
  QLabel* lblUrl(int i) const { return lblUrl_[i]; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdSysInfo() const { return cmdSysInfo_; }

  // StartSysInfo: starts the desktop's system-information tool, or says that
  // none can be used. False when none was started.
  bool StartSysInfo();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void markLink(int hovered);

  QLabel* lblTitle_;
  QLabel* lblVersion_;
  QLabel* lblDescription_;
  QLabel* lblDisclaimer_;
  std::array<QLabel*, 3> lblUrl_{};
  QPushButton* cmdOK_;
  QPushButton* cmdSysInfo_;
};

}  // namespace kv::analyzer::gui
