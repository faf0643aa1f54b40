/*
 * Shows one condition file in a window with a comment box, two grids and a split button between
 * them. load fills the model from the file and refreshes the views. The model holds the control
 * boxes in twips, and placeControls turns them into pixel geometry. Resizing and dragging the
 * split button both convert pixels to twips, let the model recompute, then call placeControls.
 */
#include "analyzer/gui/condition_viewer_window.h"

#include <QMouseEvent>
#include <algorithm>

#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/model/window_settings_store.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/gui/twips.h"

namespace kv::analyzer::gui {
namespace {

// A negative width or height from the model becomes 0, while left and top may stay negative.
QRect pixels(const ControlBox& box) {
  return QRect(kv::gui::twipsToPixels(box.left), kv::gui::twipsToPixels(box.top),
               std::max(0, kv::gui::twipsToPixels(box.width)), std::max(0, kv::gui::twipsToPixels(box.height)));
}

}  // namespace

ConditionViewerWindow::ConditionViewerWindow(AnalyzerSession session, QWidget* parent)
    : QWidget(parent), session_(session) {
  setObjectName(QStringLiteral("frmView"));
  // Closing the window deletes it, so it must be created with new, and a plain pointer kept
  // elsewhere dangles after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  lblComment_ = new QLabel(QStringLiteral("コメント"), this);
  lblComment_->setObjectName(QStringLiteral("lblComment"));
  txtComment_ = new QPlainTextEdit(this);
  txtComment_->setObjectName(QStringLiteral("txtComment"));
  txtComment_->setReadOnly(true);
  vaSpread3_ = new kv::gui::GridView(this);
  vaSpread3_->setObjectName(QStringLiteral("vaSpread3"));
  vaSpread3_->setGrid(model_.vaSpread3);
  cmdSplit_ = new QPushButton(this);
  cmdSplit_->setObjectName(QStringLiteral("cmdSplit"));
  cmdSplit_->setCursor(Qt::SplitVCursor);
  // The filter sees the button's mouse events first; as it consumes presses and releases, the
  // button works as a drag handle and not as a click target.
  cmdSplit_->installEventFilter(this);
  vaSpread2_ = new kv::gui::GridView(this);
  vaSpread2_->setObjectName(QStringLiteral("vaSpread2"));
  vaSpread2_->setGrid(model_.vaSpread2);
  connect(vaSpread2_, &kv::gui::GridView::headerClicked, this, [this](long col) {
    // An exception must not leave a slot through Qt's event handling, so a failed sort ends in the
    // log.
    try {
      model_.sortByHeaderClick(model_.vaSpread2, col, col);
      vaSpread2_->refresh();
    } catch (const std::exception& e) {
      errorLogger().error(ErrorInfo{5, e.what()}, "vaSpread2_Click");
    }
  });
  connect(vaSpread2_, &kv::gui::GridView::columnWidthChanged, this, [this](long col, double) {
    if (session_.state.dbMain) storeResultColumnWidth(*session_.state.dbMain, model_.vaSpread2, col);
  });
  resize(kv::gui::twipsToPixels(model_.windowWidth), kv::gui::twipsToPixels(model_.windowHeight));
}

void ConditionViewerWindow::setCaption(const std::string& caption) {
  model_.Caption = caption;
  setWindowTitle(QString::fromStdString(caption));
}

void ConditionViewerWindow::load(const std::string& path) {
  subJoukenLoad(session_.state, model_, path, JoukenLoadMode::File);
  QFont font = this->font();
  font.setPointSize(model_.fontSize);
  for (QWidget* w : std::initializer_list<QWidget*>{lblComment_, txtComment_, vaSpread3_, vaSpread2_})
    w->setFont(font);
  // ConditionViewerModel has a txtComment of its own, a box, which hides the text of the same name
  // in the base class; the cast reaches the text.
  txtComment_->setPlainText(QString::fromStdString(static_cast<const AnalysisWindowModel&>(model_).txtComment));
  vaSpread3_->refresh();
  vaSpread2_->refresh();
  placeControls();
}

void ConditionViewerWindow::placeControls() {
  lblComment_->setGeometry(pixels(model_.lblComment));
  txtComment_->setGeometry(pixels(model_.txtComment));
  vaSpread3_->setGeometry(pixels(model_.conditionGridBox));
  cmdSplit_->setGeometry(pixels(model_.cmdSplit));
  vaSpread2_->setGeometry(pixels(model_.resultGridBox));
}

void ConditionViewerWindow::resizeEvent(QResizeEvent* event) {
  model_.resize(static_cast<long>(kv::gui::pixelsToTwips(width())), static_cast<long>(kv::gui::pixelsToTwips(height())));
  placeControls();
  QWidget::resizeEvent(event);
}

bool ConditionViewerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != cmdSplit_) return QWidget::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      dragOffset_ = mouse->position().toPoint().y();
      return true;
    case QEvent::MouseMove:
      // An offset of -1 means no drag is running, so the move goes on to the base class.
      if (dragOffset_ < 0) break;
      {
        // The mouse position is relative to the button, so it is mapped to the window and the grip
        // offset taken off: gripped 3 pixels below its top and now at 203, the button's top comes
        // out at 200.
        const int top = cmdSplit_->mapToParent(mouse->position().toPoint()).y() - dragOffset_;
        const long twips = static_cast<long>(kv::gui::pixelsToTwips(std::clamp(top, vaSpread3_->y() + 20, height() - 60)));
        model_.moveSplit(twips);
        placeControls();
      }
      return true;
    case QEvent::MouseButtonRelease:
      dragOffset_ = -1;
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kv::analyzer::gui
