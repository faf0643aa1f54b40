#pragma once
// The condition viewer window frmView as a model: a document window that
// shows a condition file read-only. Besides what an analysis window holds
// (the hidden controls a condition file fills: analysis kind, favorite link,
// key slots, summary labels, author), it has the comment box beside its
// label, the condition grid above a split button and the result grid below
// it. Positions and sizes are in twips, as the window lays them out.

#include "analyzer/core/model/analysis_window_model.h"

namespace kv::analyzer {

// A control's place in the window, in twips.
struct ControlBox {
  long left = 0;
  long top = 0;
  long width = 0;
  long height = 0;
};

class ConditionViewerModel : public AnalysisWindowModel {
 public:
  ConditionViewerModel();

  long windowWidth = 12000;
  long windowHeight = 9000;
  ControlBox lblComment{120, 120, 900, 300};  // "コメント"
  ControlBox txtComment;
  ControlBox conditionGridBox;                // vaSpread3
  ControlBox cmdSplit;                        // the split button
  ControlBox Sepa;                            // the splitter shown while dragging
  bool sepaVisible = false;
  ControlBox resultGridBox;                   // vaSpread2
  int fontSize = 9;                           // of both grids, the comment box and its label

  // Reading a condition file into the window first lays it out: the font
  // size becomes fontSize, the condition grid is emptied, the comment box is
  // placed beside its label and the condition grid below the comment box,
  // ending above the split button.
  void prepareForReading(int catalogFontSize);

  // Moves the split button (and with it the splitter) to top: the condition
  // grid ends there, the result grid starts below the button and ends 500
  // twips above the window's bottom.
  void moveSplit(long top);

  // Window resized: the comment box, both grids and the split button follow
  // the width (200 twips margin), the result grid the height (500 twips).
  void resize(long width, long height);
};

}  // namespace kv::analyzer
