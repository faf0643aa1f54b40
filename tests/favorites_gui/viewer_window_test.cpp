// KVFavorites' window through its real widgets (offscreen) on generated
// races: start-up with its question and messages, the filters, colours,
// sorting, the calendar, the regeneration commands and the busy flag, the
// display-settings dialog, the KVView hand-off and the text outputs.

#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "common/text/cp932.h"
#include "common/text/private_profile.h"
#include "favorites/core/display_query.h"
#include "favorites/gui/viewer_program.h"
#include "tests/favorites_gui/viewer_app_folder.h"
#include "tests/gui/support/gui_test_main.h"
#include "tests/gui/support/modal_answerer.h"

using kv::favorites::gui::ViewerProgram;
using kv::favorites::test::ViewerAppFolder;
using kv::gui::test::ModalAnswerer;

namespace {

const QString kTitle = QStringLiteral("本日のお気に入り");

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Chooses an item of a combo box as a user does: opens the list and clicks it.
void choose(QComboBox* box, const QString& text) {
  // A failed check in this helper ends only the helper by default; the calling test goes on with
  // its next line.
  const int index = box->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  box->showPopup();
  QAbstractItemView* view = box->view();
  // The list may open only after some events have run, and its cells can be located only once it
  // is visible.
  QTRY_VERIFY(view->isVisible());
  const QRect cell = view->visualRect(view->model()->index(index, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  // Waits until the list has closed, so the caller sees the effect of the choice.
  QTRY_VERIFY(!view->isVisible());
}

}  // namespace

// Each test starts the whole program on a freshly restored store, acts on the real widgets, and
// compares what the model's grid holds with a query on the same store. Widget rows and columns
// count from 0, those of the model's grid from 1, so conversions by one run through all the tests.
class ViewerWindowTest : public QObject {
  Q_OBJECT

 private:
  // Declared before program, so the program is destroyed first, while its folder still exists.
  std::unique_ptr<ViewerAppFolder> folder;
  std::unique_ptr<ViewerProgram> program;

  // Replaces the last program object. Tests that start twice call cleanup() in between, so that
  // the first window is closed and its store released before the store is changed.
  bool start(const std::string& commandLine) {
    program = std::make_unique<ViewerProgram>(QStringLiteral("1.0.0"));
    return program->start(commandLine);
  }
  kv::favorites::ViewerWindowModel& model() { return program->model(); }
  kv::gui::GridView* grid() { return program->window().vaSpread1(); }
  // The texts are read from the model's grid, not from the widget; where painting or hiding
  // counts, the tests ask grid() instead.
  const kv::Grid& cells() { return program->model().vaSpread1; }

  // Returns 0 for an item that is not shown, which the display-settings test relies on.
  long columnOf(const std::string& title) {
    for (long c = 1; c <= cells().columnCount(); ++c)
      if (cells().title(c) == title) return c;
    return 0;
  }
  QStringList column(const std::string& title) {
    QStringList values;
    const long col = columnOf(title);
    for (long row = 1; row <= cells().rowCount(); ++row) values << qs(cells().text(col, row));
    return values;
  }
  // The rows the grid shows as "race key|runner|favorite", in grid order.
  QStringList shownRows() {
    QStringList rows;
    // Column 1 holds the race key; it is hidden on screen but still filled.
    for (long row = 1; row <= cells().rowCount(); ++row)
      rows << qs(cells().text(1, row) + "|" + cells().text(columnOf("馬番"), row) + "|" +
                 cells().text(columnOf("名称"), row));
    return rows;
  }
  // The same rows straight from the store, for the filter given as SQL.
  QStringList storedRows(const std::string& condition) {
    // The condition is added to the WHERE text as it stands, so it must be empty or begin with "
    // AND". Use t for today's rows and f for the favorite, which is the only one of the two asked
    // for 作者名. The sort order must remain that of the display query, because the lists are
    // compared in order.
    QStringList rows;
    for (const std::string& row : folder->rows(
             "SELECT t.レースキー || '|' || t.馬番 || '|' || t.名称 FROM T本日のお気に入り t INNER JOIN お気に入り f ON "
             "t.名称 = f.名称 WHERE t.年月日 = (SELECT MAX(年月日) FROM T本日のお気に入り)" + condition +
             " ORDER BY t.開催場所, t.Ｒ, t.馬番, t.グループ名, t.名称"))
      rows << qs(row);
    return rows;
  }
  // The count comes back as text, so callers convert it or compare it with a string.
  std::string todaysRowCount() { return folder->rows("SELECT COUNT(*) FROM T本日のお気に入り").at(0); }

 private slots:
  // Runs once for all tests, because generating races and building the store is the slow part;
  // init() then only copies the finished store back.
  void initTestCase() {
    folder = std::make_unique<ViewerAppFolder>();
    QVERIFY2(folder->failure().empty(), folder->failure().c_str());
  }

  // Replaces the store file before each test, which needs every connection closed; cleanup() after
  // the test before sees to that.
  void init() { folder->restore(); }

  // Runs after each test and is also called inside tests to end a program early. The check for an
  // empty pointer allows both, even after a start that failed.
  void cleanup() {
    if (program) program->window().close();
    program.reset();
  }

  void startupGeneratesAndListsTodaysFavorites() {
    // Created before the program starts, because a question during start-up would otherwise wait
    // for an answer.
    ModalAnswerer answerer;
    QVERIFY(start(""));
    QCOMPARE(answerer.seen().size(), 0);  // nothing stored yet: no question
    QCOMPARE(program->window().windowTitle(), kTitle);
    QVERIFY(program->window().isVisible());
    QVERIFY(!program->startupWindow().isVisible());
    QVERIFY(std::stoi(todaysRowCount()) > 0);
    QCOMPARE(shownRows(), storedRows(""));
    // The box shows the date of the latest card in its own form, so the stored date goes through
    // boxDate before the comparison.
    QCOMPARE(program->window().cboYmd()->currentText(),
             qs(kv::favorites::boxDate(folder->rows("SELECT MAX(年月日) FROM T番組データ").at(0))));
    QCOMPARE(program->window().cboGroup()->currentText(), QStringLiteral("全て"));
    QVERIFY(program->window().optBa(0)->isChecked());
    QCOMPARE(program->window().optRace(12)->text(), QStringLiteral("12R"));
    // Columns 1 and 2 are the hidden race key and colour, so the first visible item is column 3.
    QCOMPARE(cells().title(3), "開催場所");
    QVERIFY(grid()->isColumnHidden(0));  // レースキー
    QVERIFY(grid()->isColumnHidden(1));  // 色
    QVERIFY(!column("R").contains(QString()));  // R shows Ｒ
    QVERIFY(!column("QPT印").isEmpty());
  }

  void skipShowsStoredRowsWithoutAsking() {
    QVERIFY(start(""));
    cleanup();
    // Marks the stored rows with a name that no generated race has. If it is still shown after the
    // next start, the rows were kept; if it is gone, they were generated again.
    folder->execute("UPDATE T本日のお気に入り SET 馬名 = '前回の馬'");
    ModalAnswerer answerer;
    QVERIFY(start("/SKIP"));
    QCOMPARE(answerer.seen().size(), 0);
    QVERIFY(!column("馬名").isEmpty());
    QStringList names = column("馬名");
    // Every row must carry the marker, so one distinct name has to remain.
    names.removeDuplicates();
    QCOMPARE(names, QStringList{QStringLiteral("前回の馬")});
  }

  void questionWhenTodaysRowsExistAndNoKeepsThem() {
    QVERIFY(start(""));
    cleanup();
    folder->execute("UPDATE T本日のお気に入り SET 馬名 = '前回の馬'");
    ModalAnswerer answerer;
    // The answer is set before the start, since start() returns only after the question has been
    // closed.
    answerer.press(QMessageBox::No);
    QVERIFY(start(""));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().at(0).text, QStringLiteral("既に本日のお気に入りは作成済です。再作成しますか？"));
    QCOMPARE(answerer.seen().at(0).title, kTitle);
    QVERIFY(answerer.seen().at(0).flags & Qt::WindowStaysOnTopHint);
    // Asks the store and not the grid, to show that No leaves the rows themselves untouched.
    QCOMPARE(folder->rows("SELECT DISTINCT 馬名 FROM T本日のお気に入り"), std::vector<std::string>{"前回の馬"});
    cleanup();

    // The rows kept by No are still those of the latest card, so this start asks again.
    answerer.press(QMessageBox::Yes);
    QVERIFY(start(""));
    QVERIFY(!column("馬名").contains(QStringLiteral("前回の馬")));
  }

  void filtersNarrowTheGridToTheDisplayQuery() {
    QVERIFY(start(""));
    auto& w = program->window();
    // Which courses are on the card depends on the generated data, so the name is taken from the
    // model.
    const std::string course = model().optBa[1].caption;
    QTest::mouseClick(w.optBa(1), Qt::LeftButton);
    QCOMPARE(model().optBaIndex, 1);
    QCOMPARE(shownRows(), storedRows(" AND t.開催場所 = '" + course + "'"));
    QTest::mouseClick(w.optRace(2), Qt::LeftButton);
    // Option 2 stands for the stored race number 02, with its leading zero.
    QCOMPARE(shownRows(), storedRows(" AND t.開催場所 = '" + course + "' AND t.Ｒ = '02'"));
    QVERIFY(!shownRows().isEmpty());
    QTest::mouseClick(w.optBa(0), Qt::LeftButton);
    QTest::mouseClick(w.optRace(0), Qt::LeftButton);
    QCOMPARE(shownRows(), storedRows(""));

    choose(w.cboGroup(), QStringLiteral("人気"));
    QCOMPARE(shownRows(), storedRows(" AND t.グループ名 = '人気'"));
    QCOMPARE(w.cboName()->count(), 2);  // 全て and the group's one favorite
    choose(w.cboName(), QStringLiteral("一番人気"));
    QCOMPARE(shownRows(), storedRows(" AND t.名称 = '一番人気'"));
    choose(w.cboGroup(), QStringLiteral("全て"));
    // Going back to all groups also resets the favorite name; otherwise the old name would go on
    // narrowing the rows.
    QCOMPARE(w.cboName()->currentText(), QStringLiteral("全て"));
    choose(w.cboUser(), QStringLiteral("作者A"));
    QCOMPARE(shownRows(), storedRows(" AND f.作者名 = '作者A'"));
    QVERIFY(!column("名称").contains(QStringLiteral("本命印")));
  }

  void ratesAboveTheirThresholdAndFavoriteColoursArePainted() {
    QVERIFY(start(""));
    const long win = columnOf("勝率"), quinella = columnOf("連対率"), name = columnOf("名称");
    QVERIFY(win > 0 && quinella > 0 && name > 0);
    const kv::store::ColorSettings c;
    // Guards against a loop that checks nothing: the test passes only if at least one 本命印 row was
    // found.
    bool checked = false;
    for (long row = 1; row <= cells().rowCount(); ++row) {
      const QModelIndex winCell = grid()->model()->index(row - 1, win - 1);
      const QVariant winBrush = winCell.data(Qt::BackgroundRole);
      const QVariant nameBrush = grid()->model()->index(row - 1, name - 1).data(Qt::BackgroundRole);
      const QVariant quinellaBrush = grid()->model()->index(row - 1, quinella - 1).data(Qt::BackgroundRole);
      const std::string favorite = cells().text(name, row);
      if (favorite == "一番人気") {  // 勝率 20 = threshold, 連対率 50.5 > 50
        // An invalid value means that the cell has no background of its own, which is expected
        // when the rate only equals its threshold.
        QVERIFY(!winBrush.isValid());
        QCOMPARE(quinellaBrush.value<QBrush>().color(), kv::gui::GridTableModel::toQColor(c.連対率色));
        QVERIFY(!nameBrush.isValid());
      } else if (favorite == "本命印") {  // 勝率 25 > 20, 連対率 50 = threshold, red name
        QCOMPARE(winBrush.value<QBrush>().color(), kv::gui::GridTableModel::toQColor(c.勝率色));
        QVERIFY(!quinellaBrush.isValid());
        // The stored colour 255 has red in its lowest byte, so it must come out as pure red.
        QCOMPARE(nameBrush.value<QBrush>().color(), QColor(Qt::red));
        checked = true;
      }
    }
    QVERIFY(checked);
  }

  void theSameHeaderTwiceSortsAscendingThenDescending() {
    QVERIFY(start(""));
    QHeaderView* header = grid()->horizontalHeader();
    const int section = static_cast<int>(columnOf("馬名")) - 1;
    auto clickHeader = [&] {
      // Worked out anew for each click, because a section's position depends on the scrolling and
      // on the column widths.
      const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    // The column may lie outside the visible part, where a click would miss it, so it is scrolled
    // into view first.
    grid()->scrollTo(grid()->model()->index(0, section));
    clickHeader();
    QStringList names = column("馬名");
    QStringList sorted = names;
    // Texts sort by their code page 932 bytes.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
      return kv::utf8ToCp932(a.toStdString()) < kv::utf8ToCp932(b.toStdString());
    });
    QCOMPARE(names, sorted);
    clickHeader();
    std::reverse(sorted.begin(), sorted.end());
    // After the second click the first name must be the last one of the ascending order.
    QCOMPARE(column("馬名").first(), sorted.first());
    // 2 stands for descending.
    QCOMPARE(model().sortOrder, 2);
  }

  void aCalendarClickRegeneratesForThatDate() {
    QVERIFY(start(""));
    auto& w = program->window();
    QVERIFY(!w.MonthView1()->isVisible());
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    QVERIFY(w.MonthView1()->isVisible());
    const std::string day = folder->rows("SELECT MAX(年月日) FROM D番組データ").at(0);
    const QDate date = QDate::fromString(qs(day), QStringLiteral("yyyyMMdd"));
    // Selecting the date turns the calendar to its month and makes its cell the current one, which
    // gives the place for a real click below.
    w.MonthView1()->setSelectedDate(date);
    // The calendar widget draws its days in an inner table view; the mouse events have to go to
    // that view.
    auto* view = w.MonthView1()->findChild<QTableView*>();
    QVERIFY(view);
    const QRect cell = view->visualRect(view->selectionModel()->currentIndex());
    ModalAnswerer answerer;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_VERIFY(!w.MonthView1()->isVisible());
    QCOMPARE(answerer.seen().size(), 0);
    QCOMPARE(w.cboYmd()->currentText(), date.toString(QStringLiteral("yyyy/MM/dd")));
    // The past day replaces the rows of today's card; the two are not kept side by side.
    QCOMPARE(folder->rows("SELECT DISTINCT 年月日 FROM T本日のお気に入り"), std::vector<std::string>{day});
    QVERIFY(cells().rowCount() > 0);
    QCOMPARE(shownRows(), storedRows(""));
  }

  void updateAllKeepsTheFilters() {
    QVERIFY(start(""));
    auto& w = program->window();
    QTest::mouseClick(w.optBa(2), Qt::LeftButton);
    QTest::mouseClick(w.optRace(3), Qt::LeftButton);
    choose(w.cboGroup(), QStringLiteral("人気"));
    choose(w.cboUser(), QStringLiteral("作者A"));
    // These rows hold race, runner and favorite but no horse name, so the marker written next does
    // not disturb the comparison.
    const QStringList before = shownRows();
    folder->execute("UPDATE T本日のお気に入り SET 馬名 = '前回の馬'");
    // The regeneration runs inside trigger(), so its result can be checked straight afterwards.
    program->window().findChild<QAction*>(QStringLiteral("mnuUpdateAll"))->trigger();
    QVERIFY(w.optBa(2)->isChecked());
    QVERIFY(w.optRace(3)->isChecked());
    QCOMPARE(w.cboGroup()->currentText(), QStringLiteral("人気"));
    QCOMPARE(w.cboUser()->currentText(), QStringLiteral("作者A"));
    QCOMPARE(shownRows(), before);
    QVERIFY(!column("馬名").contains(QStringLiteral("前回の馬")));
    QVERIFY(!program->startupWindow().isVisible());
  }

  // Clicks made while a regeneration runs (its first events already run
  // inside it) change nothing, on screen or in the grid.
  void filterClicksChangeNothingWhileBusy() {
    QVERIFY(start(""));
    auto& w = program->window();
    const QStringList before = shownRows();
    bool clickedWhileBusy = false;
    // A timer of 0 fires as soon as events are processed. Nothing processes them between here and
    // the menu command, so the clicks land inside the regeneration.
    QTimer::singleShot(0, &w, [&] {
      clickedWhileBusy = model().isBusy();
      QTest::mouseClick(w.optBa(1), Qt::LeftButton);
      QTest::mouseClick(w.optRace(1), Qt::LeftButton);
      w.cboGroup()->setCurrentIndex(1);
      // Setting the index from code does not send activated, the signal of a user's choice, so it
      // is sent by hand.
      emit w.cboGroup()->activated(1);
    });
    w.findChild<QAction*>(QStringLiteral("mnuUpdatePart"))->trigger();
    // Proves that the clicks really came during the work; without it the test could pass with
    // clicks that never happened.
    QVERIFY(clickedWhileBusy);
    // Both the model and the widgets must be unchanged: a button that took the click has to show
    // the old choice again.
    QVERIFY(w.optBa(0)->isChecked());
    QVERIFY(w.optRace(0)->isChecked());
    QCOMPARE(w.cboGroup()->currentText(), QStringLiteral("全て"));
    QCOMPARE(shownRows(), before);
    QVERIFY(!model().isBusy());
  }

  void displaySettingsHideInsertReorderAndCancel() {
    QVERIFY(start(""));
    ModalAnswerer answerer;
    // The same moves are used for both runs of the dialog, so the only difference between them is
    // the button that closes it.
    auto moves = [](QWidget* dialog) {
      auto* shown = dialog->findChild<QListWidget*>(QStringLiteral("List1"));
      auto* hidden = dialog->findChild<QListWidget*>(QStringLiteral("List2"));
      auto click = [&](const char* name) { QTest::mouseClick(dialog->findChild<QPushButton*>(name), Qt::LeftButton); };
      shown->setCurrentRow(shown->row(shown->findItems(QStringLiteral("馬名"), Qt::MatchExactly).at(0)));
      click("cmdDel");  // 馬名 hidden
      hidden->setCurrentRow(hidden->row(hidden->findItems(QStringLiteral("作者名"), Qt::MatchExactly).at(0)));
      // The insert button puts the item before the selected one, so selecting the first row makes
      // 作者名 the first item.
      shown->setCurrentRow(0);
      click("cmdAddIns");  // 作者名 first
      click("cmdDown");    // then second
      hidden->setCurrentRow(hidden->row(hidden->findItems(QStringLiteral("総件数"), Qt::MatchExactly).at(0)));
      click("cmdAdd");  // 総件数 last
    };
    const auto before = folder->rows("SELECT 項目名, 表示順 FROM 本日のお気に入り表示設定 ORDER BY 項目名");
    // The answer is prepared before the menu command, because the command returns only after the
    // dialog has closed.
    answerer.answer([&](QWidget* dialog) {
      moves(dialog);
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdCan")), Qt::LeftButton);
    });
    program->window().findChild<QAction*>(QStringLiteral("mnuDspSet"))->trigger();
    QCOMPARE(answerer.seen().at(0).title, QStringLiteral("本日のお気に入り表示設定"));
    // Cancel must drop all the moves, so the stored order is compared for every item.
    QCOMPARE(folder->rows("SELECT 項目名, 表示順 FROM 本日のお気に入り表示設定 ORDER BY 項目名"), before);
    QVERIFY(columnOf("馬名") > 0);

    answerer.answer([&](QWidget* dialog) {
      moves(dialog);
      QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
    });
    program->window().findChild<QAction*>(QStringLiteral("mnuDspSet"))->trigger();
    QCOMPARE(columnOf("馬名"), 0);
    QCOMPARE(cells().title(3), "開催場所");
    // 作者名 was inserted first and moved down once. After the two hidden columns that puts 開催場所 in
    // column 3 and 作者名 in column 4.
    QCOMPARE(cells().title(4), "作者名");
    QCOMPARE(cells().title(cells().columnCount()), "総件数");
    QVERIFY(!column("作者名").isEmpty());
  }

  void aGridDoubleClickWritesKVViewIni() {
    QVERIFY(start(""));
    // Row 1 of the widget is the second row, which the check below reads as row 2 of the model's
    // grid. Taking the second row shows that the clicked row counts and not simply the first.
    const QModelIndex cell = grid()->model()->index(1, static_cast<int>(columnOf("馬名")) - 1);
    grid()->scrollTo(cell);
    // A click, then the second press the system reports as a double click.
    const QPoint at = grid()->visualRect(cell).center();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(kv::getPrivateProfileString("KVView", "RACE_KEY", "", folder->app() + "/KVView.ini"), cells().text(1, 2));
  }

  // Saving from the window writes the bytes the batch command writes; an
  // output whose item is hidden names it and shows no file dialog.
  void textOutputsAreTheBatchCommandsBytes() {
    QVERIFY(start(""));
    auto& w = program->window();
    QTest::mouseClick(w.optBa(1), Qt::LeftButton);
    const std::string course = model().optBa[1].caption;
    const std::string saved = folder->work() + "/window_full.txt";
    ModalAnswerer answerer;
    answerer.answer([&](QWidget* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      QVERIFY(files);
      files->selectFile(qs(saved));
      // Called by name because accept is a protected member of QFileDialog.
      QMetaObject::invokeMethod(files, "accept");
    });
    QTest::mouseDClick(w.findChild<QLabel*>(QStringLiteral("Label2")), Qt::LeftButton);
    QCOMPARE(answerer.seen().at(0).title, QStringLiteral("テキスト整形して保存"));
    QVERIFY(std::filesystem::exists(saved));
    cleanup();  // the batch command opens the store on its own

    // Asks for the same course by its name, so both outputs cover the same rows. The relative file
    // name ends up in the work folder.
    const kv::test::ProgramRun batch =
        folder->runViewer("--text full --course " + course + " --out batch_full.txt");
    QCOMPARE(batch.exitCode, 0);
    QCOMPARE(kv::readFileBytes(saved), kv::readFileBytes(folder->work() + "/batch_full.txt"));

    folder->execute("UPDATE 本日のお気に入り表示設定 SET 表示順 = 0 WHERE 項目名 = '基準オッズ'");
    // Started with /SKIP, so that no question about existing rows adds to the dialogs counted
    // below.
    QVERIFY(start("/SKIP"));
    answerer.press(QMessageBox::Ok);
    QTest::mouseDClick(program->window().findChild<QLabel*>(QStringLiteral("Label3")), Qt::LeftButton);
    // The list still holds the file dialog from the first part. The second entry is the message,
    // so no other file dialog was opened.
    QCOMPARE(answerer.seen().size(), 2);
    QCOMPARE(answerer.seen().at(1).text,
             QStringLiteral("「基準オッズ」が表示されていないため出力できません。表示設定で表示して下さい"));
    QCOMPARE(answerer.seen().at(1).title, kTitle);
  }

  void aRaceKeyLocksCourseAndRace() {
    const std::string key = folder->rows("SELECT MIN(レースキー) FROM T番組データ").at(0);
    // Generates today's rows first, because the next start with /SKIP only shows what is stored.
    QVERIFY(start(""));
    cleanup();
    ModalAnswerer answerer;
    QVERIFY(start("/SKIP /RKEY=" + key));
    QCOMPARE(answerer.seen().size(), 0);
    auto& w = program->window();
    QVERIFY(!w.findChild<QGroupBox*>(QStringLiteral("fraBa"))->isEnabled());
    QVERIFY(!w.findChild<QGroupBox*>(QStringLiteral("fraRace"))->isEnabled());
    // The last two of the eight characters are the race number: for 05244811 they are 11, and 02
    // would give option 2.
    QVERIFY(w.optRace(std::stoi(key.substr(6, 2)))->isChecked());
    // The option and the session must name the same course, whichever position it has among the
    // options.
    QCOMPARE(w.optBa(model().optBaIndex)->text(), qs(model().session().settings.raceKeyCourseName));
    for (const QString& row : shownRows()) QVERIFY(row.startsWith(qs(key)));
  }

  void badInputGetsAClearMessage() {
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok);
    // An unknown race key gives a message, but the program still starts; the two cases below make
    // the start fail instead.
    QVERIFY(start("/RKEY=99999999"));
    QCOMPARE(answerer.seen().at(0).text, QStringLiteral("レースキー「99999999」のレースは本日の出馬表にありません"));
    QCOMPARE(answerer.seen().at(0).title, kTitle);
    QCOMPARE(todaysRowCount(), "0");  // nothing generated, nothing lost
    cleanup();

    folder->execute("DELETE FROM 色設定");
    answerer.press(QMessageBox::Ok);
    QVERIFY(!start("/SKIP"));
    // One answerer serves the whole test, so the messages are counted on: 0, 1 and 2 for the three
    // cases.
    QCOMPARE(answerer.seen().at(1).text,
             QStringLiteral("起動時にエラーが発生しました。\n色設定に行がありません\nシステムを終了します。"));
    QCOMPARE(answerer.seen().at(1).title, kTitle);
    program.reset();

    // Moved away and not deleted, so that it can be put back at the end.
    std::filesystem::rename(folder->store(), folder->store() + ".moved");
    answerer.press(QMessageBox::Ok);
    QVERIFY(!start(""));
    QCOMPARE(answerer.seen().at(2).text,
             QStringLiteral("KVAnalyze.mdbが存在しないため処理を中止します。一度ＫＶＡを起動後再度行って下さい"));
    QCOMPARE(answerer.seen().at(2).title, kTitle);
    // The failed start must not create an empty store in the old place.
    QVERIFY(!std::filesystem::exists(folder->store()));
    program.reset();
    std::filesystem::rename(folder->store() + ".moved", folder->store());
    // No dialog may have appeared beyond the three that were answered.
    QCOMPARE(answerer.unexpected(), 0);
  }

  void everyItemHiddenSaysSo() {
    QVERIFY(start(""));
    cleanup();
    folder->execute("UPDATE 本日のお気に入り表示設定 SET 表示順 = 0");
    // Hiding every item does not stop the program; the window opens with a notice where the grid
    // would have no column to show.
    QVERIFY(start("/SKIP"));
    QVERIFY(model().noShownItems());
    QVERIFY(program->window().findChild<QLabel*>(QStringLiteral("lblNoItems"))->isVisible());
    // Hiding concerns the display alone; the stored rows are still there.
    QVERIFY(std::stoi(todaysRowCount()) > 0);
  }
};

// Supplies the main function of the test program. The moc file below is included because the
// Q_OBJECT class is defined in a source file and not in a header.
KV_GUI_TEST_MAIN(ViewerWindowTest)
#include "viewer_window_test.moc"
