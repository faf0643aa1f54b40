/*
 * Builds the about window in code and serves its links and system-information button. The
 * constructor creates the labels and makes the dialog the event filter of the URL labels. From
 * then on eventFilter opens a clicked link and reports hovering to markLink, which keeps at most
 * one link italic. lblDescription_ starts empty and gets its text through setDescription.
 */
#include "analyzer/gui/about_dialog.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "analyzer/core/analyzer_state.h"

namespace kv::analyzer::gui {
namespace {

// The texts are UTF-8 and pass through QString::fromUtf8. url is both the text shown and the
// address opened.
struct Link {
  const char* caption;
  const char* url;
  const char* description;
};

// The three links: the service, the suite's usage examples, Qt's notice.
constexpr Link kLinks[3] = {
    {"VELK ホームページ", "https://www.velk.jp/", "データサービスの最新情報とデータの更新"},
    {"KVA活用講座", "https://www.velk.jp/kva/", "分析条件の作り方と活用例"},
    {"Qt について", "https://www.qt.io/", "このプログラムの画面は Qt 6 で作られています"},
};

QFrame* separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

// These are bare program names that StartSysInfo looks up on the search path, so their order is
// the order of preference. The list is built once, at the first call.
const QStringList& AboutDialog::systemInfoTools() {
  static const QStringList tools = {QStringLiteral("gnome-system-monitor"), QStringLiteral("hardinfo"),
                                    QStringLiteral("ksysguard"), QStringLiteral("plasma-systemmonitor"),
                                    QStringLiteral("xfce4-taskmanager")};
  return tools;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmKVAbout"));
  setWindowTitle(QString::fromUtf8(kAppTitle) + QStringLiteral(" のバージョン情報"));
  // Without tracking Qt reports moves only while a button is held, and mouseMoveEvent would not
  // run on plain hovering.
  setMouseTracking(true);

  auto* picIcon = new QLabel(this);
  picIcon->setObjectName(QStringLiteral("picIcon"));
  picIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
  lblTitle_ = new QLabel(QString::fromUtf8(kAppTitle), this);
  lblTitle_->setObjectName(QStringLiteral("lblTitle"));
  QFont titleFont = lblTitle_->font();
  // The size is relative to the label's own font: 10 points become 14.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
  titleFont.setBold(true);
  lblTitle_->setFont(titleFont);
  lblVersion_ = new QLabel(QStringLiteral("Version ") + QString::fromStdString(versionText()) +
                               QStringLiteral("  （αバージョン）"),
                           this);
  lblVersion_->setObjectName(QStringLiteral("lblVersion"));
  lblDescription_ = new QLabel(this);
  lblDescription_->setObjectName(QStringLiteral("lblDescription"));
  lblDescription_->setWordWrap(true);
  lblDisclaimer_ = new QLabel(
      QStringLiteral("このプログラムの分析結果は過去のデータの集計であり、将来の結果を保証するものではありません。"
                     "馬券の購入はご自身の判断で行ってください。"),
      this);
  lblDisclaimer_->setObjectName(QStringLiteral("lblDisclaimer"));
  lblDisclaimer_->setWordWrap(true);

  auto* links = new QGridLayout;
  // Each link takes two grid rows: link 1 has caption and URL in row 2 and its description in row
  // 3, below the URL.
  for (int i = 0; i < 3; ++i) {
    auto* caption = new QLabel(QString::fromUtf8(kLinks[i].caption), this);
    lblUrl_[i] = new QLabel(QString::fromUtf8(kLinks[i].url), this);
    // The index becomes part of the object name, lblUrl_0 to lblUrl_2, by which findChild can
    // reach a label.
    lblUrl_[i]->setObjectName(QStringLiteral("lblUrl_%1").arg(i));
    lblUrl_[i]->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
    lblUrl_[i]->setCursor(Qt::PointingHandCursor);
    // Tracking is a setting of each widget, so the label needs its own to report hovering.
    lblUrl_[i]->setMouseTracking(true);
    // A label showing plain text has no click signal; the filter lets the dialog see its mouse
    // events instead.
    lblUrl_[i]->installEventFilter(this);
    auto* description = new QLabel(QString::fromUtf8(kLinks[i].description), this);
    description->setStyleSheet(QStringLiteral("color: #555555;"));
    links->addWidget(caption, i * 2, 0);
    links->addWidget(lblUrl_[i], i * 2, 1);
    links->addWidget(description, i * 2 + 1, 1);
  }

  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  // The default button is pressed by Enter, so Enter closes the window.
  cmdOK_->setDefault(true);
  cmdSysInfo_ = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
  cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdSysInfo_, &QPushButton::clicked, this, [this] { StartSysInfo(); });

  auto* head = new QHBoxLayout;
  head->addWidget(picIcon, 0, Qt::AlignTop);
  auto* titles = new QVBoxLayout;
  titles->addWidget(lblTitle_);
  titles->addWidget(lblVersion_);
  titles->addWidget(lblDescription_);
  head->addLayout(titles, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdSysInfo_);
  buttons->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblDisclaimer_, 1);
  bottom->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(separator(this));
  layout->addLayout(links);
  layout->addWidget(separator(this));
  layout->addLayout(bottom);
  setMinimumWidth(560);
}

// A tool that is installed but does not start gives way to the next name. startDetached leaves the
// started tool running when this program ends.
bool AboutDialog::StartSysInfo() {
  for (const QString& tool : systemInfoTools()) {
    const QString path = QStandardPaths::findExecutable(tool);
    if (!path.isEmpty() && QProcess::startDetached(path, {})) return true;
  }
  QMessageBox box(QMessageBox::NoIcon, windowTitle(), QString::fromUtf8(kNoSystemInfo), QMessageBox::Ok, this);
  // exec blocks until the box is answered, and ApplicationModal keeps the program's other windows
  // from taking input meanwhile.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return false;
}

// Acts on the three URL labels but consumes nothing: the event is handed on to QDialog in either
// case.
bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 3; ++i) {
    if (watched != lblUrl_[i]) continue;
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) markLink(i);
    // The link opens on release, whichever mouse button it was. The address is read from the
    // label, so the link opened is the one displayed.
    if (event->type() == QEvent::MouseButtonRelease)
      QDesktopServices::openUrl(QUrl(lblUrl_[i]->text()));
  }
  return QDialog::eventFilter(watched, event);
}

void AboutDialog::mouseMoveEvent(QMouseEvent* event) {
  markLink(-1);
  QDialog::mouseMoveEvent(event);
}

// hovered is a link index or -1. As -1 equals no index, it sets all three links upright; marking
// one link also clears the other two.
void AboutDialog::markLink(int hovered) {
  for (int i = 0; i < 3; ++i) {
    // font() gives read access only, so a copy is changed and set back.
    QFont font = lblUrl_[i]->font();
    font.setItalic(i == hovered);
    lblUrl_[i]->setFont(font);
  }
}

}  // namespace kv::analyzer::gui
