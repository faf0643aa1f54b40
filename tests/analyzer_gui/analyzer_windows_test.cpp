// KVAnalyze on screen, through its real widgets (offscreen): start-up to the
// main window, the document counter, the help menu's local pages, opening a
// condition file from the file dialog, running from the toolbar, sorting, key
// slots, "more", CSV export against the batch command, the history, width
// memory, the colour dialog, cancelling, and the quit sequence. One year of
// generated races (seed 1) in an app folder laid out as the demo's.

#include <QComboBox>
#include <QDesktopServices>
#include <QListWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <memory>

#include "analyzer/core/engine/missing_odds_notice.h"
#include "analyzer/core/export/csv_export.h"
#include "analyzer/core/model/key_slots.h"
#include "analyzer/gui/about_dialog.h"
#include "analyzer/gui/analysis_window.h"
#include "analyzer/gui/analyzer_program.h"
#include "analyzer/gui/color_settings_dialog.h"
#include "analyzer/gui/condition_display_window.h"
#include "analyzer/gui/condition_editor_window.h"
#include "analyzer/gui/main_window.h"
#include "analyzer/gui/pair_bet_window.h"
#include "analyzer/gui/program_launcher.h"
#include "common/log/error_logger.h"
#include "common/process/race_viewer.h"
#include "common/process/running_processes.h"
#include "common/db/connection.h"
#include "common/text/cp932.h"
#include "tests/gui/support/gui_test_main.h"
#include "tests/gui/support/modal_answerer.h"
#include "tests/analyzer_gui/document_windows.h"
#include "tests/analyzer_gui/editor_clicks.h"
#include "tests/analyzer_gui/incomplete_data_notices.h"
#include "tests/support/app_folder.h"

using kv::analyzer::gui::AnalysisWindow;
using kv::analyzer::gui::ConditionEditorWindow;
using kv::analyzer::gui::AnalyzerProgram;
using kv::analyzer::gui::MainWindow;
using kv::gui::test::ModalAnswerer;

namespace {

// 東京 and 中山, 1200 m to 1600 m, with the statistics a saved file carries.
const char* kPlain =
    "MODE, 0,,0\r\n"
    "J000,0,0,0,0,1,1,0,0,0,0\r\n"
    "J007,1200,1600\r\n"
    "K000,812,61,58,60,633,7.5,14.6,22,71.3,74.8,57896,60740\r\n"
    "K002,\r\n"
    "K003,\r\n"
    "K008,\r\n"
    "K005,手書きの条件\r\n"
    "K006,,0,0,,\r\n"
    "K007,スクリプト\r\n";

// The same races aggregated by course and distance.
const char* kTwoKeys =
    "MODE, 0,,0\r\n"
    "J000,0,0,0,0,1,1,0,0,0,0\r\n"
    "J007,1200,1600\r\n"
    "K000,\r\n"
    "K002,開催場所,距離\r\n"
    "K003,\r\n"
    "K008,\r\n"
    "K005,\r\n"
    "K006,,0,0,,\r\n"
    "K007,スクリプト\r\n";

// Drags the right edge of header section `section` by `dx` pixels, as a user would.
void dragColumnEdge(QTableView& view, int section, int dx) {
  QHeaderView* titles = view.horizontalHeader();
  const int y = titles->height() / 2;
  // The grip is one pixel inside the section's right edge: a section starting at 100 and 80 wide
  // is pressed at x = 179.
  const int edge = titles->sectionViewportPosition(section) + titles->sectionSize(section) - 1;
  QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
  // The drag is sent as several moves because a header follows the pointer. Multiplying before
  // dividing makes the last step land exactly on dx: a dx of 10 gives offsets 2, 5, 7 and 10.
  for (int step = 1; step <= 4; ++step) QTest::mouseMove(titles->viewport(), QPoint(edge + step * dx / 4, y));
  QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, QPoint(edge + dx, y));
}

// Lets layouts and the views' geometry settle after a change (several rounds
// of posted events).
void settle() { QTest::qWait(50); }

// Clicks the middle of the section, away from the edges where a press would start a resize.
// Sections count from 0 and grid columns from 1, so callers pass the grid column minus one.
void clickHeader(QTableView& view, int section) {
  QHeaderView* titles = view.horizontalHeader();
  const QPoint at(titles->sectionViewportPosition(section) + titles->sectionSize(section) / 2, titles->height() / 2);
  QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

// Reads from row 1, since row 0 holds the titles. A cell that has no number becomes -1, so the
// list keeps one entry for each row.
std::vector<double> columnValues(const kv::Grid& grid, long col) {
  std::vector<double> values;
  for (long row = 1; row <= grid.rowCount(); ++row) values.push_back(grid.number(col, row).value_or(-1));
  return values;
}

// Grid columns start at 1, which leaves 0 free to mean that no column has the title.
long columnTitled(const kv::Grid& grid, const std::string& title) {
  for (long col = 1; col <= grid.columnCount(); ++col)
    if (grid.title(col) == title) return col;
  return 0;
}

// Catches what the program hands the desktop's browser (file addresses).
class OpenedPages : public QObject {
  Q_OBJECT
 public:
  // The handler is set for the whole process, so it is tied to this object's lifetime and removed
  // in the destructor. Qt finds "open" by name through the meta-object, so the function below has
  // to stay a slot that takes a QUrl.
  OpenedPages() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~OpenedPages() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QStringList files;

 public slots:
  void open(const QUrl& url) { files << url.toLocalFile(); }
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration, and they all share one program
// and main window, so the order matters. The window that aConditionFileOpensAndRunsFromTheToolbar
// opens and runs is still the active one for the CSV, bad file, history and cancelling tests. The
// two-key window of the sorting test then serves the layout chooser and the width change, and the
// key slot test leaves its window to the "more" test. Quitting comes last because it closes the
// main window.
class AnalyzerWindowsTest : public QObject {
  Q_OBJECT

 private:
  kv::test::TempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in declaration
  // order and destroyed in reverse.
  kv::test::AppFolder folder_{dir_};
  std::string plainFile_, twoKeyFile_, batchCsv_;
  std::unique_ptr<AnalyzerProgram> program_;
  MainWindow* main_ = nullptr;
  std::unique_ptr<kv::analyzer::gui::test::IncompleteDataNotices> notices_;

  std::string writeConditionFile(const std::string& name, const char* text) {
    const std::string path = dir_.file(name);
    // The literals are UTF-8 in the source, while the condition file is written in CP932, with the
    // CR LF line ends the literals already carry.
    kv::writeFileBytes(path, kv::utf8ToCp932(text));
    return path;
  }

  AnalysisWindow& openFromDialog(const std::string& path) {
    ModalAnswerer answerer;
    // The answer is queued before the menu item is triggered, because a modal dialog holds up
    // trigger() until it is closed.
    answerer.chooseFile(QString::fromStdString(path));
    main_->action(QStringLiteral("mnuOpen"))->trigger();
    AnalysisWindow* window = main_->activeAnalysisWindow();
    // QVERIFY contains a plain return, which a function returning a reference cannot have, so it
    // sits in a lambda that returns nothing.
    [&] { QVERIFY(window); }();
    return *window;
  }

  void runFromToolbar() {
    QAction* run = main_->action(QStringLiteral("tlbAnalyzeExecute"));
    QVERIFY(run);
    // Callers look at the results directly after this, so the run has to be over when trigger()
    // returns.
    run->trigger();
  }

 private slots:
  void initTestCase() {
    QVERIFY(kv::test::generateRaceData(KV_RACEGEN_BIN, folder_.data, "--years 1 --seed 1"));
    folder_.layOut(KV_INIT_STORE_FILE);
    plainFile_ = writeConditionFile("東京中山.kvb", kPlain);
    twoKeyFile_ = writeConditionFile("場所距離.kvb", kTwoKeys);
    // What the batch command writes for the same file, before the window
    // program holds the app folder.
    batchCsv_ = dir_.file("batch.csv");
    const auto batch = folder_.run(KV_ANALYZE_BIN, "--run " + kv::test::shellQuoted(plainFile_) + " --csv " +
                                                       kv::test::shellQuoted(batchCsv_) + " --user テスト");
    QCOMPARE(batch.exitCode, 0);

    // Both variables are set before the program object exists, so that start-up already finds
    // them.
    qputenv("KV_APPDIR", QByteArray::fromStdString(folder_.app));
    qputenv("KV_WINDIR", QByteArray::fromStdString(folder_.windir));
    // Made before start() and released only with the test object, after cleanupTestCase has reset
    // the program, so it is there for the program's whole life.
    notices_ = std::make_unique<kv::analyzer::gui::test::IncompleteDataNotices>();
    program_ = std::make_unique<AnalyzerProgram>();
    main_ = program_->start();
    // A null main window means that start-up failed, and the program's own reason then becomes the
    // test message.
    QVERIFY2(main_, program_->failure().c_str());
    main_->resize(1400, 1000);  // room for a document window of its usual size
  }

  void cleanupTestCase() {
    // Qt Test calls this even when initTestCase failed, and main_ is then still null if start()
    // was not reached or gave no window.
    if (main_) {
      // Documents go first: closing the main window while a changed one is open brings up a
      // question, and nothing here is set to answer it.
      kv::analyzer::gui::test::closeAllDocuments(*main_);
      main_->close();
    }
    program_.reset();
  }

  void startUpOpensTheMainWindowWithDocument1() {
    QVERIFY(main_->isVisible());
    QCOMPARE(main_->windowTitle(), QStringLiteral("過去データ分析 for Kivo Vane"));
    QVERIFY(!program_->progressWindow().isVisible());
    const QList<QMdiSubWindow*> windows = main_->mdiArea()->subWindowList();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.at(0)->widget()->windowTitle(), QStringLiteral("Document 1"));
    QCOMPARE(main_->activeAnalysisWindow()->model().txtUser, std::string("テスト"));
  }

  void documentsAreNumberedInCreationOrder() {
    // All document kinds draw on one counter. Document 1 is open since start-up, so the pair
    // window takes 2 and the next analysis window 3. Closing them all does not set the counter
    // back, and the following one is 4.
    main_->action(QStringLiteral("tlbUmaNew"))->trigger();
    QVERIFY(main_->activePairBetWindow());
    QCOMPARE(main_->activePairBetWindow()->windowTitle(), QStringLiteral("UMAREN 2"));
    main_->action(QStringLiteral("tlbTanNew"))->trigger();
    QCOMPARE(main_->activeAnalysisWindow()->windowTitle(), QStringLiteral("Document 3"));
    kv::analyzer::gui::test::closeAllDocuments(*main_);
    main_->action(QStringLiteral("mnuNew"))->trigger();
    QCOMPARE(main_->activeAnalysisWindow()->windowTitle(), QStringLiteral("Document 4"));  // never reused
    kv::analyzer::gui::test::closeAllDocuments(*main_);
  }

  void menusAndToolbarCarryTheirCaptions() {
    // QAction::text() keeps the & that marks the shortcut letter, so the expected captions include
    // it, as in (&D).
    const std::pair<const char*, const char*> items[] = {
        {"mnuOpen", "ファイルから開く"},           {"mnuSaveAs", "ファイルに名前を付けて保存"},
        {"mnuDefault", "標準の大きさ･位置に戻す(&D)"}, {"mnuWindowTileVertical", "左右に並べて表示(&V)"},
        {"mnuVersion", "バージョン情報(&V)"},      {"bmnuFavoMnt_2", "お気に入りの整理（新）"}};
    for (const auto& [name, caption] : items) {
      QAction* a = main_->action(QString::fromLatin1(name));
      QVERIFY2(a, name);
      QCOMPARE(a->text(), QString::fromUtf8(caption));
    }
    QCOMPARE(main_->action(QStringLiteral("tlbAnalyzeExecute"))->toolTip(),
             QStringLiteral("現在の条件で分析を実行します"));
    // Without the graph add-in registered its commands are hidden; the
    // extended items without DEBUG=1.
    QVERIFY(!main_->action(QStringLiteral("tlbKVGraphExecute"))->isVisible());
    QVERIFY(!main_->action(QStringLiteral("mnuMarkSeisekiOld"))->isVisible());
  }

  // Both help items open their page beside the programs (where the build puts
  // the help), or the app folder's own copy when it has one.
  void helpMenusOpenTheLocalPages() {
    // Has to exist before the first trigger, or the pages would go to the real desktop browser.
    OpenedPages opened;
    const QString beside = QCoreApplication::applicationDirPath();
    const QString app = QString::fromStdString(folder_.app);
    QVERIFY(QFileInfo::exists(beside + QStringLiteral("/KVAHELP.html")));
    QVERIFY(QFileInfo::exists(beside + QStringLiteral("/kvakatu.html")));
    main_->action(QStringLiteral("mnuKVAHelp"))->trigger();
    main_->action(QStringLiteral("mnuKVAkatu"))->trigger();
    kv::writeFileBytes(folder_.app + "/kvakatu.html", "<!DOCTYPE html>");
    main_->action(QStringLiteral("mnuKVAkatu"))->trigger();
    std::filesystem::remove(folder_.app + "/kvakatu.html");
    // The addresses are in trigger order. The same menu item gives the page beside the programs
    // first and the app folder's copy once that exists, so the choice is made at each trigger and
    // not once at start-up.
    QCOMPARE(opened.files, QStringList({beside + QStringLiteral("/KVAHELP.html"), beside + QStringLiteral("/kvakatu.html"),
                                        app + QStringLiteral("/kvakatu.html")}));
  }

  void aConditionFileOpensAndRunsFromTheToolbar() {
    AnalysisWindow& window = openFromDialog(plainFile_);
    QCOMPARE(window.windowTitle(), QStringLiteral("東京中山"));
    QCOMPARE(window.tag(), plainFile_);
    QCOMPARE(window.model().vaSpread3.rowCount(), 3);  // two conditions and the input row
    // These are the twelve values of the K000 line in kPlain, in the same order, so label 0 shows
    // 812 and label 11 shows 60740.
    const char* stored[12] = {"812", "61", "58", "60", "633", "7.5", "14.6", "22", "71.3", "74.8", "57896", "60740"};
    for (int i = 0; i < 12; ++i) QCOMPARE(window.lblKekka(i)->text(), QString::fromUtf8(stored[i]));

    runFromToolbar();
    QCOMPARE(window.SSTab1()->currentIndex(), 1);
    const kv::Grid& result = window.model().vaSpread2;
    // kPlain names no key on its K002 line, so all its races fall into one total row. kTwoKeys
    // names two and gives a row for each combination found.
    QCOMPARE(result.rowCount(), 1);
    QCOMPARE(result.title(1), std::string("総件数"));
    QVERIFY(result.number(1, 1).value_or(0) > 100);
    // The view shows the grid's own cells.
    QAbstractItemModel* shown = window.vaSpread2()->model();
    QCOMPARE(shown->headerData(0, Qt::Horizontal).toString(), QStringLiteral("総件数"));
    // The Qt model counts rows and columns from 0 and leaves the titles to the header, so its cell
    // (0, 0) is the grid's cell (1, 1).
    QCOMPARE(shown->data(shown->index(0, 0)).toString(), QString::fromStdString(result.text(1, 1)));
    // The summary labels still read what the file stored.
    QCOMPARE(window.lblKekka(0)->text(), QStringLiteral("812"));
  }

  void theResultCsvFromItsDialogEqualsTheBatchCommands() {
    AnalysisWindow* window = main_->activeAnalysisWindow();
    // Relies on the run of the test before; one result row shows that the plain file's window is
    // still the active one.
    QVERIFY(window && window->model().vaSpread2.rowCount() == 1);
    const QString target = QString::fromStdString(dir_.file("window.csv"));
    ModalAnswerer answerer;
    // Answered by hand instead of with chooseFile() so that the dialog's title can be checked too.
    answerer.answer([target](QWidget* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      QVERIFY(files);
      QCOMPARE(files->windowTitle(), QStringLiteral("分析結果をCSVファイルに出力"));
      files->selectFile(target);
      // QFileDialog declares accept() as protected, so it is called by name through the
      // meta-object.
      QMetaObject::invokeMethod(files, "accept");
    });
    QTest::mouseClick(window->button("Command5"), Qt::LeftButton);
    QCOMPARE(answerer.unexpected(), 0);
    const std::string written = kv::readFileBytes(target.toStdString());
    QVERIFY(!written.empty());
    // Comparing the raw bytes covers encoding and line ends as well as the figures.
    QCOMPARE(written, kv::readFileBytes(batchCsv_));
  }

  void badFilesAreNamedAndTheWindowStaysUsable() {
    AnalysisWindow* window = main_->activeAnalysisWindow();
    QVERIFY(window && window->model().vaSpread2.rowCount() == 1);
    const auto documents = main_->mdiArea()->subWindowList().size();
    {  // A condition file that cannot be read opens no window.
      const std::string missing = dir_.file("ない.kvb");
      ModalAnswerer answerer;
      answerer.press(QMessageBox::Ok);
      QVERIFY(!main_->openConditionFile(missing));
      // openConditionFile() is called directly, with no file dialog before it, so the message is
      // the only modal window. The CSV case below sees two, the file dialog and then the message,
      // and reads the text from entry 1.
      QCOMPARE(answerer.seen().size(), 1);
      QCOMPARE(answerer.seen().at(0).text, QStringLiteral("条件ファイルを読み込めませんでした。\n") + QString::fromStdString(missing));
      QCOMPARE(main_->mdiArea()->subWindowList().size(), documents);
    }
    {  // A CSV target that cannot be created (its folder is a file) is named; the result stays.
      const QString target = QString::fromStdString(plainFile_ + "/結果.csv");
      ModalAnswerer answerer;
      answerer.chooseFile(target);
      answerer.press(QMessageBox::Ok);
      QTest::mouseClick(window->button("Command5"), Qt::LeftButton);
      QCOMPARE(answerer.seen().size(), 2);
      QCOMPARE(answerer.seen().at(1).text, target + QString::fromUtf8(kv::analyzer::kCsvNotWritten));
      // The progress window has to be gone after a failed export too, or the window would not be
      // usable again.
      QVERIFY(!program_->progressWindow().isVisible());
      QCOMPARE(window->model().vaSpread2.rowCount(), 1);
    }
  }

  void aHistoryRowDoubleClickedShowsItsConditions() {
    AnalysisWindow* window = main_->activeAnalysisWindow();
    QVERIFY(window);
    window->SSTab1()->setCurrentIndex(3);
    settle();
    // The window has had one completed run, so it has one history row; the failed export in
    // between added none.
    QCOMPARE(window->model().vaSpread5.rowCount(), 1);
    kv::gui::GridView* history = window->vaSpread5();
    const QRect cell = history->visualRect(history->model()->index(0, 1));
    QTest::mouseClick(history->viewport(), Qt::LeftButton, {}, cell.center());  // as a person's first click
    QTest::mouseDClick(history->viewport(), Qt::LeftButton, {}, cell.center());
    auto& display = main_->conditionDisplay();
    // The display may open only after further events are handled, so this waits for it instead of
    // checking once.
    QTRY_VERIFY(display.isVisible());
    QCOMPARE(display.windowTitle(), QStringLiteral("分析結果履歴（条件表示）"));
    QCOMPARE(display.model().vaSpread3.rowCount(), 3);
    QCOMPARE(display.model().vaSpread3.text(3, 2), window->model().vaSpread3.text(3, 2));
    QTest::mouseClick(display.cmdClose(), Qt::LeftButton);
    QVERIFY(!display.isVisible());
  }

  void aCancelledRunKeepsThePreviousResults() {
    AnalysisWindow* window = main_->activeAnalysisWindow();
    QVERIFY(window);
    // Taken as a Grid of its own, not as a reference like elsewhere, because comparing the live
    // grid with itself would prove nothing.
    const kv::Grid before = window->model().vaSpread2;
    const long historyRows = window->model().vaSpread5.rowCount();
    // キャンセル as soon as the progress window shows.
    QTimer canceller;
    connect(&canceller, &QTimer::timeout, this, [this] {
      if (program_->progressWindow().isVisible()) program_->progressWindow().cmdCan()->click();
    });
    // An interval of 0 fires each time the event loop has nothing else to do. The run is started
    // from this same thread, so the click can only get through while the run lets events be
    // processed.
    canceller.start(0);
    runFromToolbar();
    canceller.stop();
    // Without this check a run that finished before the click could pass the next comparisons,
    // since the same conditions give the same figures. The unchanged history count is the second
    // sign that nothing was completed.
    QVERIFY(program_->progressWindow().isCancelled());
    QCOMPARE(window->model().vaSpread2.rowCount(), before.rowCount());
    QCOMPARE(window->model().vaSpread2.text(1, 1), before.text(1, 1));
    QCOMPARE(window->model().vaSpread5.rowCount(), historyRows);
  }

  void headerClicksSortAndToggle() {
    AnalysisWindow& window = openFromDialog(twoKeyFile_);
    runFromToolbar();
    // A reference, so each columnValues() call below reads the order that the last click left.
    const kv::Grid& result = window.model().vaSpread2;
    QVERIFY(result.rowCount() > 2);
    const long total = columnTitled(result, "総件数");
    // The two keys, 開催場所 and 距離, fill columns 1 and 2, which puts the total in column 3.
    QCOMPARE(total, 3L);
    clickHeader(*window.vaSpread2(), static_cast<int>(total - 1));
    std::vector<double> values = columnValues(result, total);
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    clickHeader(*window.vaSpread2(), static_cast<int>(total - 1));
    values = columnValues(result, total);
    QVERIFY(std::is_sorted(values.rbegin(), values.rend()));
    // A column of equal values would count as sorted both ways, so the first and last must differ
    // to prove that the order was reversed.
    QVERIFY(values.front() > values.back());
    // Another column starts ascending again.
    const long wins = columnTitled(result, "１着件数");
    clickHeader(*window.vaSpread2(), static_cast<int>(wins - 1));
    values = columnValues(result, wins);
    QVERIFY(std::is_sorted(values.begin(), values.end()));
  }

  void theLayoutChooserMovesWithArrowsAndTakesEnter() {
    AnalysisWindow* window = main_->activeAnalysisWindow();
    QVERIFY(window && window->model().vaSpread4.rowCount() > 0);
    kv::db::Connection& store = *program_->state().dbMain;
    // The two rows share a name and so form one layout of two columns, 開催場所 first and 距離 second.
    // It is the chooser's entry 1, which the Down key reaches from entry 0.
    store.Execute("INSERT INTO 一覧表示設定 VALUES ('場所と距離','開催場所',1,10)");
    store.Execute("INSERT INTO 一覧表示設定 VALUES ('場所と距離','距離',2,8)");
    window->SSTab1()->setCurrentIndex(2);
    settle();
    ModalAnswerer answerer;
    answerer.answer([](QWidget* dialog) {
      auto* list = dialog->findChild<QListWidget*>(QStringLiteral("List1"));
      QVERIFY(list);
      QCOMPARE(list->count(), 2);
      QCOMPARE(list->currentRow(), 0);
      QTest::keyClick(list, Qt::Key_Down);  // moves, chooses nothing
      QCOMPARE(list->currentRow(), 1);
      QVERIFY(dialog->isVisible());
      QTest::keyClick(list, Qt::Key_Return);
    });
    QTest::mouseClick(window->button("cmdIchiran"), Qt::LeftButton);
    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(window->lblIchiran()->text(), QStringLiteral("場所と距離"));
    QVERIFY(window->vaSpread1()->isVisible());
    QCOMPARE(window->model().vaSpread1.rowCount(), window->model().vaSpread4.rowCount());
    QCOMPARE(window->model().vaSpread1.title(1), std::string("開催場所"));
  }

  void theRaceViewerStartsOnceAndAMissingAddInIsOnlyLogged() {
    kv::analyzer::AnalyzerState& state = program_->state();
    const std::string viewer = folder_.app + "/KVView";
    const std::string starts = dir_.file("kvview_starts.txt");
    std::filesystem::copy_file(KV_FAKE_VIEWER_BIN, viewer);
    qputenv("KV_FAKE_VIEWER_LOG", QByteArray::fromStdString(starts));
    QVERIFY(kv::analyzer::gui::subViewStart(state));
    // The file can exist before anything is written to it, so the wait is also for a size above
    // zero; otherwise the process number could be read as empty.
    QTRY_VERIFY(std::filesystem::exists(starts) && std::filesystem::file_size(starts) > 0);
    const std::string pid = kv::readFileBytes(starts);
    // A failing QVERIFY returns from the test at once, and the guard ends the viewer process in
    // that case as well.
    const auto end = qScopeGuard([&] { ::kill(std::stoi(pid), SIGTERM); });
    // While it runs (its process is named KVView) nothing else starts.
    QVERIFY(kv::analyzer::gui::subViewStart(state));
    // That nothing starts cannot be waited for as an event, so a second viewer gets a fixed time
    // in which it would have changed the file.
    QTest::qWait(300);
    QCOMPARE(kv::readFileBytes(starts), pid);

    // An add-in that is not there: no message, a log entry naming it.
    QVERIFY(!kv::analyzer::gui::subGraphStart(state, "東京中山【】"));
    const auto& logged = kv::errorLogger().lastError();
    QVERIFY(logged);
    QVERIFY(QString::fromStdString(logged->description).contains(QStringLiteral("KVGraph")));
  }

  void aResultWidthChangeInsertsItsSetting() {
    AnalysisWindow* window = main_->activeAnalysisWindow();
    QVERIFY(window);
    window->SSTab1()->setCurrentIndex(1);
    settle();
    kv::db::Connection& store = *program_->state().dbMain;
    // With the row gone the width change has to insert one, and the order 0 read back below is
    // what a newly added title gets.
    store.Execute("DELETE FROM 分析結果表示設定 WHERE 項目名='１着件数'");
    const long wins = columnTitled(window->model().vaSpread2, "１着件数");
    // Set up before the drag so that reports made during it are counted too; the four mouse moves
    // must not give four reports.
    QSignalSpy widths(window->vaSpread2(), &kv::gui::GridView::columnWidthChanged);
    dragColumnEdge(*window->vaSpread2(), static_cast<int>(wins - 1), 40);
    QTRY_COMPARE(widths.count(), 1);  // reported once the drag has ended
    auto row = store.openSnapshot("SELECT 表示順, サイズ FROM 分析結果表示設定 WHERE 項目名='１着件数'");
    QVERIFY(!row->eof());
    QCOMPARE(row->text("表示順"), std::string("0"));
    // The drag is measured in pixels, so the expected size is read from the grid and not worked
    // out from the 40.
    QCOMPARE(std::stod(row->text("サイズ")), window->model().vaSpread2.columnWidth(wins));
  }

  void aKeyChosenFromSlot10LandsInSlot3() {
    main_->action(QStringLiteral("mnuNew"))->trigger();
    AnalysisWindow* window = main_->activeAnalysisWindow();
    // Slots 0 to 2 are filled, so 3 is the first free one. The choice made through slot 10's
    // button must go there, leaving no gap, and slot 10 stays empty.
    for (int i = 0; i < 3; ++i) window->model().txtKomoku[i] = "騎手名";
    // The names were written straight into the model, so the widgets have to be brought in line
    // before they are clicked.
    window->refreshFromModel();
    window->SSTab1()->setCurrentIndex(1);
    QTest::mouseClick(window->keySlots()->cmdMore(), Qt::LeftButton);
    ModalAnswerer answerer;
    answerer.answer([](QWidget* dialog) {
      auto* editor = qobject_cast<ConditionEditorWindow*>(dialog);
      QVERIFY(editor);
      QCOMPARE(editor->windowTitle(), QStringLiteral("集計項目設定"));
      kv::analyzer::gui::test::pickItem(*editor, "レース条件", "距離", 1);
      // 距離 aggregates by the ranges of its catalog line; frame 7 offers them.
      QVERIFY(editor->control<QWidget>(QStringLiteral("frmJouken_7"))->isVisible());
      QVERIFY(editor->control<QRadioButton>(QStringLiteral("optRangeType_2"))->isChecked());
      QTest::mouseClick(editor->control<QPushButton>(QStringLiteral("cmdOk")), Qt::LeftButton);
    });
    QTest::mouseClick(window->keySlots()->cmdSitei(10), Qt::LeftButton);
    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(window->model().txtKomoku[3], std::string("前走距離"));
    QCOMPARE(window->model().txtRange[3], std::string("3,1200,1400,1600,1800,2000,2200,2400"));
    QVERIFY(window->model().txtKomoku[10].empty());
    QCOMPARE(window->keySlots()->txtKomoku(3)->text(), QStringLiteral("前走距離"));
  }

  void moreAndCloseMoveTheResultArea() {
    AnalysisWindow* window = main_->activeAnalysisWindow();
    window->SSTab1()->setCurrentIndex(1);
    kv::analyzer::gui::KeySlotArea* keys = window->keySlots();
    // The key slot test clicked cmdMore in this same window, so the area may still be expanded;
    // the measurements below need it closed.
    if (keys->isExpanded()) QTest::mouseClick(keys->cmdMore(), Qt::LeftButton);
    QCOMPARE(keys->cmdMore()->text(), QStringLiteral("more"));
    settle();
    const int top = window->resultArea()->y();
    const int height = window->resultArea()->height();
    QVERIFY(!keys->txtKomoku(15)->isVisible());
    QTest::mouseClick(keys->cmdMore(), Qt::LeftButton);
    settle();
    QCOMPARE(keys->cmdMore()->text(), QStringLiteral("close"));
    QVERIFY(keys->txtKomoku(15)->isVisible());
    const int shift = window->resultArea()->y() - top;
    QCOMPARE(shift, keys->expandShift());
    // The area moves down and loses the same height, so its lower edge stays put: with top 100,
    // height 400 and a shift of 60 it goes to 160 and 340, and still ends at 500.
    QCOMPARE(window->resultArea()->height(), height - shift);
    QTest::mouseClick(keys->cmdMore(), Qt::LeftButton);
    settle();
    QCOMPARE(window->resultArea()->y(), top);
    QCOMPARE(keys->cmdMore()->text(), QStringLiteral("more"));
  }

  void theColourDialogsOkChangesTheStore() {
    ModalAnswerer answerer;
    answerer.answer([](QWidget* dialog) {
      auto* colours = qobject_cast<kv::analyzer::gui::ColorSettingsDialog*>(dialog);
      QVERIFY(colours);
      QCOMPARE(colours->windowTitle(), QStringLiteral("分析結果色設定"));
      colours->Text1(0)->setText(QStringLiteral("123"));
      colours->setColorOf(1, 0x00FF00);
      QTest::mouseClick(colours->Command2(), Qt::LeftButton);
    });
    main_->action(QStringLiteral("mnuOptIro"))->trigger();
    // The dialog is modal, so it has been answered when trigger() returns. OK must change both the
    // colours in memory and the row in the store.
    QCOMPARE(program_->state().colors.回収率値, 123);
    auto row = program_->state().dbMain->openSnapshot("select * from 色設定");
    QVERIFY(!row->eof());
    QCOMPARE(row->text("回収率値"), std::string("123"));
    // The store holds the colour as a decimal number: 0x00FF00 is read back as 65280.
    QCOMPARE(row->text("勝率色"), std::to_string(0x00FF00));
  }

  void theAboutBoxSaysWhenThereIsNoSystemInformationTool() {
    kv::analyzer::gui::AboutDialog about(main_);
    QCOMPARE(about.windowTitle(), QStringLiteral("過去データ分析 for Kivo Vane のバージョン情報"));
    QVERIFY(about.lblVersion()->text().endsWith(QStringLiteral("  （αバージョン）")));
    bool installed = false;
    for (const QString& tool : kv::analyzer::gui::AboutDialog::systemInfoTools())
      installed = installed || !QStandardPaths::findExecutable(tool).isEmpty();
    // The message checked below belongs to a machine with none of these tools, so the rest is
    // skipped where one is found.
    if (installed) QSKIP("a system-information tool is installed here");
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok);
    QVERIFY(!about.StartSysInfo());
    QCOMPARE(answerer.seen().at(0).text, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
  }

  void quittingAsksChangedWindowsAndStoresThePlacement() {
    kv::analyzer::gui::test::closeAllDocuments(*main_);
    main_->action(QStringLiteral("mnuNew"))->trigger();
    AnalysisWindow* changed = main_->activeAnalysisWindow();
    // Marks the document as changed without editing it. It is the only one open, so each attempt
    // to close asks exactly one question.
    changed->model().SaveFlgSet(true);
    const QString caption = changed->windowTitle();
    const auto placement = MainWindow::placement();
    QSettings settings(QString::fromLatin1(kv::gui::WindowPlacement::kOrganization),
                       QStringLiteral("過去データ分析 for Kivo Vane"));
    // Clears what earlier runs may have stored, so that a width found after the minimised close
    // could only have come from that close.
    settings.remove(QStringLiteral("MDIFrmKVAnalyze_Settings"));

    {  // キャンセル: everything stays open.
      ModalAnswerer answerer;
      answerer.press(QMessageBox::Cancel);
      QVERIFY(!main_->close());
      QCOMPARE(answerer.seen().size(), 1);
      QCOMPARE(answerer.seen().at(0).text, caption + QStringLiteral("はデータが変更されています。お気に入りに追加しますか？"));
      QVERIFY(main_->isVisible());
      QCOMPARE(main_->mdiArea()->subWindowList().size(), 1);
    }
    {  // いいえ while minimised: the program ends, the placement is not written.
      main_->setWindowState(Qt::WindowMinimized);
      ModalAnswerer answerer;
      answerer.press(QMessageBox::No);
      QVERIFY(main_->close());
      QCOMPARE(answerer.seen().size(), 1);
      QVERIFY(main_->mdiArea()->subWindowList().isEmpty());
      // sync() also takes in what other QSettings objects have written, so the check does not rest
      // on values read earlier.
      settings.sync();
      QVERIFY(!settings.contains(QStringLiteral("MDIFrmKVAnalyze_Settings/MainWidth")));
    }
    // Shown again and closed normally: the placement is written in twips.
    main_->setWindowState(Qt::WindowNoState);
    // Closing has only hidden the main window; the object still exists and can be shown and closed
    // a second time.
    main_->show();
    main_->resize(800, 600);
    QVERIFY(main_->close());
    // One pixel counts as 15 twips here, so 800 by 600 is stored as 12000 by 9000.
    QCOMPARE(placement.load().width, 800.0F * 15);
    QCOMPARE(placement.load().height, 600.0F * 15);
  }
};

// Supplies the program's main(). The Q_OBJECT classes are defined in this source file and not in a
// header, so the moc output has to be included after them.
KV_GUI_TEST_MAIN(AnalyzerWindowsTest)
#include "analyzer_windows_test.moc"
