/*
 * Computes the positions of the viewer's stacked controls: comment, condition grid, split bar and
 * result grid. Each top follows from the control above it, while widths and the result grid's
 * height follow from the window size. Moving the bar shifts height between the two grids.
 */
#include "analyzer/core/model/condition_viewer_model.h"

namespace kv::analyzer {

namespace {
constexpr long kMargin = 120;         // gap between neighbouring controls
constexpr long kRightMargin = 200;    // room right of the controls
constexpr long kBottomMargin = 500;   // room below the result grid
constexpr long kSplitHeight = 100;
}  // namespace

// The boxes must be set from top to bottom, as each uses the one before; the zero sizes are filled
// in by resize().
ConditionViewerModel::ConditionViewerModel() {
  txtComment = {lblComment.left + lblComment.width + kMargin, lblComment.top, 0, 600};
  conditionGridBox = {kMargin, txtComment.top + txtComment.height + kMargin, 0, 2400};
  cmdSplit = {kMargin, conditionGridBox.top + conditionGridBox.height, 0, kSplitHeight};
  Sepa = cmdSplit;
  resultGridBox = {kMargin, cmdSplit.top + cmdSplit.height, 0, 0};
  resize(windowWidth, windowHeight);
}

void ConditionViewerModel::prepareForReading(int catalogFontSize) {
  fontSize = catalogFontSize;
  vaSpread3.setRowCount(0);
  txtComment.left = lblComment.left + lblComment.width + kMargin;
  txtComment.top = lblComment.top;
  conditionGridBox.top = txtComment.top + txtComment.height + kMargin;
  // The bar keeps its place and the condition grid takes the space above it, or 0 when there is
  // none.
  conditionGridBox.height = cmdSplit.top > conditionGridBox.top ? cmdSplit.top - conditionGridBox.top : 0;
}

void ConditionViewerModel::moveSplit(long top) {
  Sepa.top = top;
  cmdSplit.top = top;
  conditionGridBox.height = cmdSplit.top - conditionGridBox.top;
  resultGridBox.top = cmdSplit.top + cmdSplit.height;
  // With a window height of 8000 and the bar at 3000, the result grid starts at 3100 and is 8000 −
  // 3100 − 500 = 4400 high.
  resultGridBox.height = windowHeight - resultGridBox.top - kBottomMargin;
}

void ConditionViewerModel::resize(long width, long height) {
  windowWidth = width;
  windowHeight = height;
  for (ControlBox* box : {&txtComment, &conditionGridBox, &cmdSplit, &resultGridBox})
    box->width = windowWidth - box->left - kRightMargin;
  resultGridBox.height = windowHeight - resultGridBox.top - kBottomMargin;
}

}  // namespace kv::analyzer
