/*
 * Builds and runs the frameless progress window with its painted background, status line and
 * Cancel button. A click on Cancel only sets a flag and emits a signal; the work in progress has
 * to look at one of them and stop itself. Showing the window clears the flag, so one window serves
 * several jobs in turn. Having no title bar, it handles dragging itself in the mouse events.
 */
#include "common/gui/startup_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

#include "common/gui/startup_background.h"

namespace kv::gui {
namespace {

constexpr int kShadowOffset = 2;
constexpr int kMinimumWidth = 520;

// Changes a copy of the label's own palette, so the other widgets keep their colours.
void setTextColor(QLabel* label, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

}  // namespace

StartupWindow::StartupWindow(const QString& title, const QString& version, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      label3_(new QLabel(QStringLiteral("しばらくお待ちください"), this)),
      label2_(new StatusLabel(this)),
      cmdCan_(new QPushButton(QStringLiteral("キャンセル"), this)) {
  setObjectName(QStringLiteral("frmKVStartUp"));
  setWindowTitle(title);

  const QString titleText = "「" + title + "」 Version " + version;
  QFont titleFont = font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
  titleFont.setBold(true);
  auto* titleArea = new QGridLayout;
  for (int i = 0; i < 2; ++i) {
    lblTitle_[i] = new QLabel(titleText, this);
    lblTitle_[i]->setObjectName(QStringLiteral("lblTitle_%1").arg(i));
    lblTitle_[i]->setFont(titleFont);
    // Both labels go into the same grid cell and so overlap; index 0 is the shadow, index 1 the
    // front.
    titleArea->addWidget(lblTitle_[i], 0, 0);
  }
  // The shadow sits a little lower and to the right of the front title.
  lblTitle_[0]->setContentsMargins(kShadowOffset, kShadowOffset, 0, 0);
  // Opposite margins of 2 pixels give both labels the same size while moving the shadow's text 2
  // pixels right and down from the front's.
  lblTitle_[1]->setContentsMargins(0, 0, kShadowOffset, kShadowOffset);
  setTextColor(lblTitle_[0], QColor(0, 0, 0, 170));
  setTextColor(lblTitle_[1], Qt::white);
  lblTitle_[1]->raise();

  label3_->setObjectName(QStringLiteral("Label3"));
  setTextColor(label3_, QColor(0xee, 0xee, 0xee));
  label2_->setObjectName(QStringLiteral("Label2"));
  label2_->setText(QStringLiteral("起動中です"));
  setTextColor(label2_, Qt::white);
  cmdCan_->setObjectName(QStringLiteral("cmdCan"));
  // The window stays open after a click, and cancelled_ stays true until the next showing.
  connect(cmdCan_, &QPushButton::clicked, this, [this] {
    cancelled_ = true;
    emit cancelRequested();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdCan_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 16);
  layout->addLayout(titleArea);
  layout->addSpacing(fontMetrics().height() * 2);
  layout->addWidget(label3_);
  layout->addWidget(label2_);
  layout->addSpacing(fontMetrics().height() * 2);  // the turf of the picture, under the texts
  layout->addLayout(buttons);
  // As large as the texts need and never resized by hand: nothing is cut.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(kMinimumWidth);
}

void StartupWindow::present() {
  // Needed besides the reset in showEvent: show() on a window already visible sends no show event.
  cancelled_ = false;
  show();
  raise();
}

void StartupWindow::setStatus(const QString& text) {
  label2_->setText(text);
  // Paints immediately, so the text appears even while the work keeps the event loop from running.
  if (isVisible()) label2_->repaint();
}

void StartupWindow::showEvent(QShowEvent* event) {
  cancelled_ = false;
  QWidget::showEvent(event);
}

void StartupWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintStartupBackground(painter, QRectF(rect()));
}

void StartupWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // The window manager moves it as by a title bar where it can; elsewhere
  // (no window manager, offscreen) the window follows the mouse itself.
  if (windowHandle() && windowHandle()->startSystemMove()) return;
  dragging_ = true;
  // The grip point inside the window. Pressing at (500, 300) with the window at (400, 250) stores
  // (100, 50); moving the mouse to (510, 305) then puts the window at (410, 255).
  dragOffset_ = event->globalPosition().toPoint() - pos();
}

void StartupWindow::mouseMoveEvent(QMouseEvent* event) {
  // After a system move has started dragging_ is still false, so the two ways of moving do not
  // compete.
  if (dragging_) move(event->globalPosition().toPoint() - dragOffset_);
}

void StartupWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
}

}  // namespace kv::gui
