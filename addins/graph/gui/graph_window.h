#pragma once
// KVGraph's window: the groups of an analysis result as a bar chart of the
// rates the user ticks, the lower confidence bounds of the hit rates as
// markers, and the 100 % line every return rate is read against. The chart
// saves as PNG and SVG.

#include <QMainWindow>
#include <array>

#include "addins/graph/core/graph_data.h"

class QChart;
class QChartView;
class QCheckBox;

namespace kv::graph::gui {

class GraphWindow : public QMainWindow {
  Q_OBJECT
 public:
  GraphWindow(GraphData data, const QString& title, QWidget* parent = nullptr);

  QChart* chart() const;
  const GraphData& data() const { return data_; }

  // Ticks or clears a rate (as its check box does) and redraws.
  void setRateShown(GraphRate rate, bool shown);
  void setLowerBoundsShown(bool shown);

  // Writes the chart as it is shown. False when the file cannot be written.
  bool savePng(const QString& path);
  bool saveSvg(const QString& path);

 private:
  void rebuildChart();
  void askAndSave(bool svg);

  GraphData data_;
  QString title_;
  QChartView* view_ = nullptr;
  std::array<QCheckBox*, kGraphRateCount> rateBoxes_{};
  QCheckBox* lowerBoundBox_ = nullptr;
};

}  // namespace kv::graph::gui
