/*
 * Builds the window once and afterwards only refills its widgets from the model. A file or folder
 * notification goes to onFileChanged(), which renews the watch and asks the model to refresh; when
 * that reports a change, showModel() copies the new state into the labels and tables and
 * raceChanged() follows. The constructor fills in no race, so showModel() has to be called once
 * before the window has content. The model is held by reference and must outlive the window.
 */
#include "addins/view/gui/race_viewer_window.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kv::view::gui {
namespace {

// The item has no owner until setItem() hands it to a table, which then deletes it.
QTableWidgetItem* cell(const std::string& text, Qt::Alignment alignment) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  item->setTextAlignment(alignment | Qt::AlignVCenter);
  return item;
}

QTableWidget* readOnlyTable(QWidget* parent, const char* objectName) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(QString::fromLatin1(objectName));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->verticalHeader()->setVisible(false);
  // Row height follows the font, with 8 pixels to spare, so larger text is not cut off.
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
  table->setAlternatingRowColors(true);
  return table;
}

// Runner columns whose texts are names (left-aligned); the rest are short
// codes and numbers.
bool isNameColumn(std::size_t column) { return column == 2 || column == 5; }

}  // namespace

RaceViewerWindow::RaceViewerWindow(RaceViewerModel& model, QWidget* parent) : QMainWindow(parent), model_(model) {
  setObjectName(QStringLiteral("frmKVView"));
  setWindowTitle(QString::fromUtf8(kViewTitle));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  heading1_ = new QLabel(central);
  heading1_->setObjectName(QStringLiteral("lblRace"));
  QFont big = heading1_->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  heading1_->setFont(big);
  heading2_ = new QLabel(central);
  heading2_->setObjectName(QStringLiteral("lblJouken"));
  message_ = new QLabel(central);
  message_->setObjectName(QStringLiteral("lblMessage"));
  message_->setWordWrap(true);
  message_->setStyleSheet(QStringLiteral("color: #b00020;"));
  layout->addWidget(heading1_);
  layout->addWidget(heading2_);
  layout->addWidget(message_);

  runners_ = readOnlyTable(central, "grdUma");
  runners_->setColumnCount(static_cast<int>(kRunnerColumnCount));
  QStringList titles;
  for (const char* title : kRunnerColumnTitles) titles << QString::fromUtf8(title);
  runners_->setHorizontalHeaderLabels(titles);
  payouts_ = readOnlyTable(central, "grdHaraimodoshi");
  payouts_->setColumnCount(3);
  payouts_->setHorizontalHeaderLabels({QStringLiteral("券種"), QStringLiteral("組合せ"), QStringLiteral("払戻金")});

  auto* splitter = new QSplitter(Qt::Horizontal, central);
  splitter->addWidget(runners_);
  splitter->addWidget(payouts_);
  // Extra width is shared 4 to 1 between runners and payouts.
  splitter->setStretchFactor(0, 4);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter, 1);
  setCentralWidget(central);
  resize(1280, 640);

  watcher_ = new QFileSystemWatcher(this);
  // The folder is watched as well as the file, so the window also notices an ini file that does
  // not exist yet when it opens.
  watcher_->addPath(QFileInfo(QString::fromStdString(model_.iniPath())).absolutePath());
  watchFile();
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &RaceViewerWindow::onFileChanged);
  // One save can raise both signals. The second call does no harm, because refresh() finds the key
  // unchanged and returns false.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &RaceViewerWindow::onFileChanged);
}

void RaceViewerWindow::watchFile() {
  const QString path = QString::fromStdString(model_.iniPath());
  // A replaced file is a new file: the watch on the old one has ended.
  if (QFileInfo::exists(path) && !watcher_->files().contains(path)) watcher_->addPath(path);
}

void RaceViewerWindow::onFileChanged() {
  // The watch is renewed before reading, and even when the key turns out to be the same; otherwise
  // later writes into a replaced file would raise no fileChanged.
  watchFile();
  if (model_.refresh()) {
    showModel();
    emit raceChanged();
  }
}

void RaceViewerWindow::showModel() {
  const auto& race = model_.race();
  message_->setText(QString::fromStdString(model_.message()));
  message_->setVisible(!model_.message().empty());
  // Dropping the rows deletes the old items, so neither a missing race nor one with fewer runners
  // leaves earlier cells behind.
  runners_->setRowCount(0);
  payouts_->setRowCount(0);
  if (!race) {
    heading1_->clear();
    heading2_->clear();
    setWindowTitle(QString::fromUtf8(kViewTitle));
    return;
  }
  heading1_->setText(QString::fromStdString(race->heading.firstLine()));
  heading2_->setText(QString::fromStdString(race->heading.secondLine()));
  setWindowTitle(QString::fromUtf8(kViewTitle) + QStringLiteral(" - ") +
                 QString::fromStdString(race->heading.course + " " + race->heading.raceNumber + " " +
                                        race->heading.date));

  // The rows must exist before the cells are filled, as setItem() ignores positions outside the
  // table.
  runners_->setRowCount(static_cast<int>(race->runners.size()));
  for (std::size_t r = 0; r < race->runners.size(); ++r)
    for (std::size_t c = 0; c < kRunnerColumnCount; ++c)
      runners_->setItem(static_cast<int>(r), static_cast<int>(c),
                        cell(race->runners[r].cells[c], isNameColumn(c) ? Qt::AlignLeft : Qt::AlignHCenter));
  runners_->resizeColumnsToContents();

  payouts_->setRowCount(static_cast<int>(race->payouts.size()));
  for (std::size_t r = 0; r < race->payouts.size(); ++r) {
    const PayoutLine& line = race->payouts[r];
    const int row = static_cast<int>(r);
    payouts_->setItem(row, 0, cell(line.kind, Qt::AlignLeft));
    payouts_->setItem(row, 1, cell(line.combination, Qt::AlignHCenter));
    // The Japanese locale groups the digits, so an amount of 12340 reads "12,340円".
    payouts_->setItem(row, 2, cell(QLocale(QLocale::Japanese).toString(static_cast<qlonglong>(line.amount)).toStdString() + "円",
                                   Qt::AlignRight));
  }
  payouts_->resizeColumnsToContents();
}

}  // namespace kv::view::gui
