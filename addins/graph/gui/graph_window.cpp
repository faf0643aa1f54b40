/*
 * Shows the groups as a bar chart and saves it as PNG or SVG. The check boxes hold the whole
 * display state: a change in one, by the user or through a setter, emits toggled, which runs
 * rebuildChart. That builds a new chart from data_ and the boxes and swaps it into view_, so
 * nothing is updated in place. Both save methods draw view_ itself, so the image follows the
 * window's current size and ticks.
 */
#include "addins/graph/gui/graph_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kv::graph::gui {
namespace {

// Share of a category's width the bars of one group take together.
constexpr qreal kBarWidth = 0.8;
// More bars than this and the value labels would overlap.
constexpr int kMaxLabelledBars = 36;

// Indexed by GraphRate, as is kRateColors, so both must keep the order of the enum.
const char* const kRateObjectNames[kGraphRateCount] = {"chkShoritsu", "chkRentai", "chkFukusho", "chkTanKaishu",
                                                      "chkFukuKaishu"};
const QColor kRateColors[kGraphRateCount] = {QColor(0x2e, 0x7d, 0x32), QColor(0x1e, 0x88, 0xe5),
                                             QColor(0x8e, 0x24, 0xaa), QColor(0xef, 0x6c, 0x00),
                                             QColor(0xc6, 0x28, 0x28)};

// A lower bound is drawn as a short horizontal dash across its bar.
constexpr int kBoundMarkerSize = 18;
// The picture is transparent except for a dash 17 wide and 5 high at mid-height, so its centre
// lies on the value. The half-pixel offsets put the one-pixel white outline on whole pixels.
QImage boundMarker(const QColor& color) {
  QImage image(kBoundMarkerSize, kBoundMarkerSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(color);
  painter.drawRect(QRectF(0.5, kBoundMarkerSize / 2.0 - 2.5, kBoundMarkerSize - 1.0, 5.0));
  return image;
}

}  // namespace

GraphWindow::GraphWindow(GraphData data, const QString& title, QWidget* parent)
    : QMainWindow(parent), data_(std::move(data)), title_(title) {
  setObjectName(QStringLiteral("frmKVGraph"));
  setWindowTitle(title.isEmpty() ? QStringLiteral("KVGraph") : title);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* controls = new QHBoxLayout;
  for (const GraphRateInfo& info : graphRates()) {
    const auto i = static_cast<std::size_t>(info.rate);
    auto* box = new QCheckBox(QString::fromUtf8(info.title), central);
    box->setObjectName(QString::fromLatin1(kRateObjectNames[i]));
    // Ticked before connect: otherwise toggled would run rebuildChart while view_ and the later
    // boxes are still null.
    box->setChecked(info.isReturn);  // return rates first: what the analysis is usually about
    connect(box, &QCheckBox::toggled, this, [this] { rebuildChart(); });
    controls->addWidget(box);
    rateBoxes_[i] = box;
  }
  lowerBoundBox_ = new QCheckBox(QStringLiteral("最低率（信頼下限）"), central);
  lowerBoundBox_->setObjectName(QStringLiteral("chkSaitei"));
  lowerBoundBox_->setChecked(true);
  // Without any bound column the box is greyed but stays ticked; rebuildChart then skips each rate
  // for lack of bounds.
  lowerBoundBox_->setEnabled(std::any_of(data_.hasLowerBound.begin(), data_.hasLowerBound.end(), [](bool b) { return b; }));
  connect(lowerBoundBox_, &QCheckBox::toggled, this, [this] { rebuildChart(); });
  controls->addWidget(lowerBoundBox_);
  controls->addStretch();
  auto* png = new QPushButton(QStringLiteral("PNGで保存..."), central);
  png->setObjectName(QStringLiteral("cmdPng"));
  connect(png, &QPushButton::clicked, this, [this] { askAndSave(false); });
  auto* svg = new QPushButton(QStringLiteral("SVGで保存..."), central);
  svg->setObjectName(QStringLiteral("cmdSvg"));
  connect(svg, &QPushButton::clicked, this, [this] { askAndSave(true); });
  controls->addWidget(png);
  controls->addWidget(svg);
  layout->addLayout(controls);

  view_ = new QChartView(central);
  view_->setObjectName(QStringLiteral("chtGraph"));
  view_->setRenderHint(QPainter::Antialiasing);
  layout->addWidget(view_, 1);
  setCentralWidget(central);
  resize(1000, 640);
  // The first build has to come last, since it reads all the boxes and replaces the chart of
  // view_.
  rebuildChart();
}

QChart* GraphWindow::chart() const { return view_->chart(); }

// The redraw comes from the box's toggled signal, which is emitted only on a change; setting the
// state it already has does nothing.
void GraphWindow::setRateShown(GraphRate rate, bool shown) {
  rateBoxes_[static_cast<std::size_t>(rate)]->setChecked(shown);
}

void GraphWindow::setLowerBoundsShown(bool shown) { lowerBoundBox_->setChecked(shown); }

// Builds axes, bars, bound markers and the 100 % line on a fresh chart, then exchanges it for the
// shown one. A series has to be added to the chart before its axes are attached.
void GraphWindow::rebuildChart() {
  auto* chart = new QChart;
  chart->setTitle(title_);
  QFont titleFont = chart->titleFont();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
  titleFont.setBold(true);
  chart->setTitleFont(titleFont);
  chart->legend()->setAlignment(Qt::AlignBottom);

  QStringList categories;
  for (const GraphGroup& group : data_.groups) categories << QString::fromStdString(group.label);
  auto* axisX = new QBarCategoryAxis;
  axisX->append(categories);
  if (categories.size() > 8) axisX->setLabelsAngle(-60);
  auto* axisY = new QValueAxis;
  axisY->setTitleText(QStringLiteral("％"));
  axisY->setLabelFormat(QStringLiteral("%.0f"));
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);

  // Collected in GraphRate order; the position in this list is also the position of the bar within
  // its group, which the marker placement below relies on.
  std::vector<GraphRate> shown;
  for (const GraphRateInfo& info : graphRates())
    if (rateBoxes_[static_cast<std::size_t>(info.rate)]->isChecked()) shown.push_back(info.rate);

  auto* bars = new QBarSeries;
  bars->setBarWidth(kBarWidth);
  // Starting at 100 keeps the 100 % line inside the range even when all the bars are lower.
  double top = 100.0;
  for (GraphRate rate : shown) {
    const auto i = static_cast<std::size_t>(rate);
    auto* set = new QBarSet(QString::fromUtf8(graphRateInfo(rate).title));
    set->setColor(kRateColors[i]);
    set->setLabelColor(Qt::black);  // labels sit above the bars, on the chart's light background
    for (const GraphGroup& group : data_.groups) {
      // An empty cell becomes a bar of height 0, because the set needs a value for each group to
      // keep later bars on their own category.
      const double value = group.value[i].value_or(0.0);
      set->append(value);
      top = std::max(top, value);
    }
    bars->append(set);
  }
  chart->addSeries(bars);
  bars->attachAxis(axisX);
  bars->attachAxis(axisY);
  // Two rates over 18 groups make 36 bars and are still labelled; 19 groups make 38 and are not.
  // No ticked rate gives 0 and no labels.
  const int barCount = static_cast<int>(shown.size() * data_.groups.size());
  bars->setLabelsFormat(QStringLiteral("@value"));
  bars->setLabelsPrecision(4);
  bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
  bars->setLabelsVisible(barCount > 0 && barCount <= kMaxLabelledBars);

  // Lower bounds sit on their own bars: the centre of bar j of n in
  // category c is c - w/2 + (j + 1/2) w/n.
  if (lowerBoundBox_->isChecked()) {
    // With two rates a slot is 0.4 wide, which puts the markers at c - 0.2 and c + 0.2. The
    // minimum of 1 avoids dividing by zero when no rate is ticked.
    const qreal slot = kBarWidth / static_cast<qreal>(std::max<std::size_t>(shown.size(), 1));
    for (std::size_t j = 0; j < shown.size(); ++j) {
      const auto i = static_cast<std::size_t>(shown[j]);
      if (!data_.hasLowerBound[i]) continue;
      auto* markers = new QScatterSeries;
      markers->setName(QString::fromUtf8(graphRateInfo(shown[j]).lowerBoundTitle));
      markers->setMarkerSize(kBoundMarkerSize);
      markers->setColor(kRateColors[i].darker(170));
      markers->setLightMarker(boundMarker(kRateColors[i].darker(170)));
      for (std::size_t c = 0; c < data_.groups.size(); ++c) {
        // A group without a bound gets no marker. Its x comes from c and not from a running count,
        // so the others stay in place.
        if (const auto& bound = data_.groups[c].lowerBound[i])
          markers->append(static_cast<qreal>(c) - kBarWidth / 2 + (static_cast<qreal>(j) + 0.5) * slot, *bound);
      }
      chart->addSeries(markers);
      markers->attachAxis(axisX);
      markers->attachAxis(axisY);
    }
  }

  auto* hundred = new QLineSeries;
  hundred->setName(QStringLiteral("回収率100％"));
  QPen pen(Qt::red);
  pen.setStyle(Qt::DashLine);
  pen.setWidth(2);
  hundred->setPen(pen);
  // Category c reaches from c - 0.5 to c + 0.5, so for three groups the line runs from -0.5 to
  // 2.5, the full width.
  const qreal last = static_cast<qreal>(data_.groups.size()) - 0.5;
  hundred->append(-0.5, 100.0);
  hundred->append(last, 100.0);
  chart->addSeries(hundred);
  hundred->attachAxis(axisX);
  hundred->attachAxis(axisY);

  // Leaves about a tenth of headroom and rounds up to a multiple of 10: a top of 123 gives 135.3
  // and then 140. applyNiceNumbers may adjust the range again for round ticks.
  axisY->setRange(0, std::ceil(top * 1.1 / 10.0) * 10.0);
  axisY->applyNiceNumbers();

  // setChart leaves the previous chart to the caller, so it is deleted here, after the swap. A
  // pointer obtained from chart() is therefore invalid after the next rebuild.
  QChart* old = view_->chart();
  view_->setChart(chart);
  delete old;
}

bool GraphWindow::savePng(const QString& path) { return view_->grab().save(path, "PNG"); }

// The generator's size and view box both come from view_, so the drawing keeps the proportions
// seen on screen. begin fails when the file cannot be opened.
bool GraphWindow::saveSvg(const QString& path) {
  QSvgGenerator generator;
  generator.setFileName(path);
  generator.setSize(view_->size());
  generator.setViewBox(view_->rect());
  generator.setTitle(title_);
  QPainter painter;
  if (!painter.begin(&generator)) return false;
  view_->render(&painter);
  return painter.end();
}

void GraphWindow::askAndSave(bool svg) {
  const QString filter = svg ? QStringLiteral("SVG画像 (*.svg)") : QStringLiteral("PNG画像 (*.png)");
  QString path = QFileDialog::getSaveFileName(this, svg ? QStringLiteral("SVGで保存") : QStringLiteral("PNGで保存"),
                                              QString(), filter);
  // An empty path means the dialog was cancelled, which is no error.
  if (path.isEmpty()) return;
  const QString suffix = svg ? QStringLiteral(".svg") : QStringLiteral(".png");
  // "chart" becomes "chart.png", while "chart.PNG" stays as it is.
  if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
  if (!(svg ? saveSvg(path) : savePng(path)))
    QMessageBox::warning(this, windowTitle(), path + QStringLiteral(" に保存できませんでした"));
}

}  // namespace kv::graph::gui
