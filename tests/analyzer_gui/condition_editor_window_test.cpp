// The condition editor and the search window through their real widgets
// (offscreen) on generated race data: every input panel writes the row the
// condition builder expects, a list layout is made and shown in the list
// tab, the search window takes one name by double click and several by
// clicks, a failing search query and an extended condition that is not SQL
// are told to the user.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/conditions/value_fields.h"
#include "analyzer/core/list/layout_chooser.h"
#include "analyzer/core/list/list_layout_editor.h"
#include "analyzer/gui/analysis_window.h"
#include "analyzer/gui/analyzer_program.h"
#include "analyzer/gui/condition_editor_window.h"
#include "analyzer/gui/main_window.h"
#include "analyzer/gui/search_window.h"
#include "common/log/error_logger.h"
#include "common/text/cp932.h"
#include "tests/analyzer/editor_type_cases.h"
#include "tests/analyzer_gui/document_windows.h"
#include "tests/analyzer_gui/editor_clicks.h"
#include "tests/analyzer_gui/incomplete_data_notices.h"
#include "tests/gui/support/gui_test_main.h"
#include "tests/gui/support/modal_answerer.h"
#include "tests/support/app_folder.h"

using kv::analyzer::gui::AnalysisWindow;
using kv::analyzer::gui::AnalyzerProgram;
using kv::analyzer::gui::ConditionEditorWindow;
using kv::analyzer::gui::MainWindow;
using kv::analyzer::gui::SearchWindow;
using kv::analyzer::gui::test::clickListRow;
using kv::analyzer::gui::test::pickItem;
using kv::gui::test::ModalAnswerer;
using kv::gui::test::typeText;
namespace cond = kv::analyzer::cond;

namespace {

// fromStdString decodes UTF-8, so the Japanese names and values kept as std::string on the model
// side compare correctly with what the widgets show.
QString q(const std::string& text) { return QString::fromStdString(text); }

// The box may already hold the value of an existing row, as when a condition is opened again.
// Clearing it first makes the typed text the whole content instead of an addition to "1200".
void retype(QLineEdit* box, const std::string& text) {
  box->clear();
  typeText(box, q(text));
}

// Sets a box to `on` with a click when it is not.
void tick(QCheckBox* box, bool on) {
  // A check box answers only to clicks on its indicator and label, while the default click lands
  // in the centre of the widget, which may be empty space in a wide box. Hence a point 6 pixels
  // from the left edge at half height.
  if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  QCOMPARE(box->isChecked(), on);
}

// Enters the fields of a value text into the panel the editor shows.
void enterValue(ConditionEditorWindow& e, const std::string& valueText) {
  // The value text is split at its commas: "1200,1600" gives f[0] = "1200" and f[1] = "1600". What
  // a field means depends on the panel, so each case below reads the indexes in its own way.
  const kv::analyzer::ValueFields f(valueText);
  auto box = [&e](const QString& name) { return e.control<QLineEdit>(name); };
  auto check = [&e](const QString& name) { return e.control<QCheckBox>(name); };
  auto list = [&e](int i) { return e.control<QComboBox>(QStringLiteral("cboHani_%1").arg(i)); };
  // The model knows its panel only once an item has been picked, so pick() has to run before this
  // function; otherwise the default case fails the test.
  switch (e.model()->panel()) {
    case kv::analyzer::JoukenPanel::Choice:
      // Field i belongs to box chkSen_i. The boxes in use are numbered from 0 without a gap, so
      // the first one that is not visible ends the loop, and a hidden box must follow the last one
      // shown.
      for (int i = 0; check(QStringLiteral("chkSen_%1").arg(i))->isVisible(); ++i)
        tick(check(QStringLiteral("chkSen_%1").arg(i)), f[static_cast<std::size_t>(i)] == "1");
      break;
    case kv::analyzer::JoukenPanel::Range:
      // For item type 8 a third field of "1" replaces the range: ticking chkHatu disables the
      // range boxes, so nothing can be typed into them and the first two fields are left alone.
      if (e.model()->itemType() == 8 && f[2] == "1") {
        tick(check(QStringLiteral("chkHatu")), true);
        QVERIFY(!box(QStringLiteral("txtHani_0"))->isEnabled());
        break;
      }
      retype(box(QStringLiteral("txtHani_0")), f[0]);
      retype(box(QStringLiteral("txtHani_1")), f[1]);
      break;
    case kv::analyzer::JoukenPanel::ListRange:
      // The entry is looked up by its text, not its position. findText returns -1 for a text that
      // is not in the list, which leaves the combo box without a selection, so a wrong case shows
      // up when the stored row is compared.
      for (int i = 0; i < 2; ++i) list(i)->setCurrentIndex(list(i)->findText(q(f[static_cast<std::size_t>(i)])));
      break;
    case kv::analyzer::JoukenPanel::Direct:
      // The direct panel has two value formats. Item type 9 has two texts and then the chkNot flag
      // in f[2]; the other items have one text and the flag in f[1].
      if (e.model()->itemType() == 9) {
        // Filled by the search window (tested on its own below).
        QVERIFY(!box(QStringLiteral("txtData"))->isEnabled());
        // A disabled box takes no key presses, so the texts are set directly here instead of going
        // through retype().
        box(QStringLiteral("txtData"))->setText(q(f[0]));
        box(QStringLiteral("txtData2"))->setText(q(f[1]));
        tick(check(QStringLiteral("chkNot")), f[2] == "1");
        QVERIFY(!check(QStringLiteral("chkAnd"))->isVisible());  // one Key column
      } else {
        retype(box(QStringLiteral("txtData")), f[0]);
        tick(check(QStringLiteral("chkNot")), f[1] == "1");
      }
      break;
    case kv::analyzer::JoukenPanel::Dates:
      for (int i = 0; i < 2; ++i)
        e.control<QDateEdit>(QStringLiteral("dtpDate_%1").arg(i))
            ->setDate(QDate::fromString(q(f[static_cast<std::size_t>(i)]), QStringLiteral("yyyy/MM/dd")));
      break;
    case kv::analyzer::JoukenPanel::Comparison:
      // The first two fields are positions in the combo boxes, not captions: "2,1,50" selects
      // entry 2 of cboSiki and entry 1 of cboFugou and types 50. std::stoi throws when a field is
      // not a number.
      e.control<QComboBox>(QStringLiteral("cboSiki"))->setCurrentIndex(std::stoi(f[0]));
      e.control<QComboBox>(QStringLiteral("cboFugou"))->setCurrentIndex(std::stoi(f[1]));
      retype(box(QStringLiteral("txtValue")), f[2]);
      break;
    default:
      QFAIL("no input panel shown");
  }
}

}  // namespace

// One program and one main window serve all the slots, which Qt Test runs in the order of their
// declaration. The slots that open analysis windows close them at their end, so the next slot
// starts without documents; a check that fails returns early and skips that closing.
class ConditionEditorWindowTest : public QObject {
  Q_OBJECT

 private:
  // folder_ is built from dir_, so dir_ has to be declared first. Members are destroyed in reverse
  // order, which also keeps the directory in place until everything using it is gone.
  kv::test::TempDir dir_;
  kv::test::AppFolder folder_{dir_};
  std::unique_ptr<AnalyzerProgram> program_;
  // Borrowed from program_, which returns it from start(). It stays null when the start fails, and
  // cleanupTestCase() tests for that.
  MainWindow* main_ = nullptr;
  std::unique_ptr<kv::analyzer::gui::test::IncompleteDataNotices> notices_;

  const kv::Catalog& catalog() { return program_->state().catalog; }
  // The result of itemIndex() is dereferenced without a check, so the item must be a name the
  // catalog contains.
  std::string groupOf(const char* item) { return catalog().strGroup[*catalog().itemIndex(item)]; }

  // A new analysis window with the editor opened from its conditions button.
  std::pair<AnalysisWindow*, ConditionEditorWindow*> newWindowWithEditor() {
    // The new document becomes the active one, which is how its window is found on the next line.
    // Both returned pointers are borrowed, and the analysis window must not be used after
    // closeAllDocuments().
    main_->action(QStringLiteral("mnuNew"))->trigger();
    AnalysisWindow* window = main_->activeAnalysisWindow();
    QTest::mouseClick(window->button("cmdJouken"), Qt::LeftButton);
    ConditionEditorWindow& editor = main_->conditionEditor();
    return {window, &editor};
  }

  // The item list is reached through its group, so the group is looked up in the catalog and
  // clicked first. `target` is the number at the end of the optTaishou_ radio button's name.
  void pick(ConditionEditorWindow& editor, const char* item, int target) {
    pickItem(editor, groupOf(item).c_str(), item, target);
  }

  void clickOk(QWidget& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    // The fixed seed makes the generated races the same on every run, so the checks do not depend
    // on chance.
    QVERIFY(kv::test::generateRaceData(KV_RACEGEN_BIN, folder_.data, "--years 1 --races-per-day 4 --seed 1"));
    folder_.layOut(KV_INIT_STORE_FILE);
    // Both variables have to be set before the program object is created and started, so that it
    // works on the temporary folder.
    qputenv("KV_APPDIR", QByteArray::fromStdString(folder_.app));
    qputenv("KV_WINDIR", QByteArray::fromStdString(folder_.windir));
    notices_ = std::make_unique<kv::analyzer::gui::test::IncompleteDataNotices>();
    program_ = std::make_unique<AnalyzerProgram>();
    // A new store asks for the author's name.
    ModalAnswerer answerer;
    // The answers are queued before start(), because the dialogs open inside that call and control
    // comes back here only after they are closed.
    answerer.press(QMessageBox::Ok);
    answerer.answer([](QWidget* dialog) {
      auto* name = dialog->findChild<QLineEdit*>();
      QVERIFY(name);
      name->setText(QStringLiteral("テスト"));
      qobject_cast<QDialog*>(dialog)->accept();
    });
    main_ = program_->start();
    QCOMPARE(answerer.unexpected(), 0);
    QVERIFY2(main_, program_->failure().c_str());
    main_->resize(1400, 1000);
  }

  void cleanupTestCase() {
    // Qt Test runs this slot even when initTestCase() failed, and then there may be no main window
    // to close.
    if (main_) {
      kv::analyzer::gui::test::closeAllDocuments(*main_);
      main_->close();
    }
    // Ends the program at a known point: after its windows have closed and while the temporary
    // folder it works on still exists.
    program_.reset();
  }

  // Each case of the table is entered through the panel for its item and read back from the
  // condition grid. c.value is both the input and the expected stored text, so the case proves
  // that splitting a value into widgets and joining it again loses nothing.
  void everyPanelWritesTheRowTheBuilderExpects() {
    for (const auto& c : kv::analyzer::test::kEditorTypeCases) {
      const QByteArray what = QByteArray(c.item) + " " + c.value;
      // A new document for each case starts with no conditions, so the row under test is row 1
      // every time.
      auto [window, editor] = newWindowWithEditor();
      QVERIFY2(editor->isVisible() && !editor->isModal(), what);
      QCOMPARE(editor->windowTitle(), QStringLiteral("条件設定画面"));
      pick(*editor, c.item, c.target);
      enterValue(*editor, c.value);
      clickOk(*editor);
      const kv::Grid& rows = window->model().vaSpread3;
      // One condition gives two rows, because the grid keeps a further row after the last
      // condition. Two conditions give three, as the next test shows.
      QVERIFY2(rows.rowCount() == 2, what);
      QCOMPARE(rows.text(cond::kColName, 1), std::string(c.item));
      QCOMPARE(rows.text(cond::kColGroup, 1), groupOf(c.item));
      QCOMPARE(rows.text(cond::kColTarget, 1), std::string(cond::kTargetCaptions[c.target]));
      // number() may hold no value. The fallback -1 is not a target index, so an empty cell fails
      // the comparison instead of passing as target 0.
      QCOMPARE(rows.number(cond::kColTargetIndex, 1).value_or(-1), double(c.target));
      QCOMPARE(rows.text(cond::kColValue, 1), std::string(c.value));
      QCOMPARE(rows.text(cond::kColDisplay, 1), std::string(c.display));
      QVERIFY(window->model().unsavedChanges());
      // The item's name turns red in the list.
      auto* items = editor->control<QTableWidget>(QStringLiteral("sprKomoku"));
      QCOMPARE(items->findItems(QString::fromUtf8(c.item), Qt::MatchExactly).front()->foreground().color(),
               QColor(Qt::red));
      kv::analyzer::gui::test::closeAllDocuments(*main_);
    }
  }

  // A condition is identified by its item together with its target. 距離 with target 0 makes row 1
  // and with target 1 makes row 2; picking target 0 again goes back to row 1, so the third OK
  // overwrites 1200,1600 with 1800,2000 and adds no row.
  void sameItemAndTargetEditsItsRowAnotherTargetAddsOne() {
    auto [window, editor] = newWindowWithEditor();
    pick(*editor, "距離", 0);
    enterValue(*editor, "1200,1600");
    clickOk(*editor);
    pick(*editor, "距離", 1);
    enterValue(*editor, "1000,1400");
    clickOk(*editor);
    pick(*editor, "距離", 0);
    // Picking a pair that already has a row loads its value into the panel. This has to be checked
    // before enterValue() types over it.
    QCOMPARE(editor->control<QLineEdit>(QStringLiteral("txtHani_0"))->text(), QStringLiteral("1200"));
    enterValue(*editor, "1800,2000");
    clickOk(*editor);
    const kv::Grid& rows = window->model().vaSpread3;
    // Three rows are the two conditions and the further row after them; a third OK that added a
    // condition would give four.
    QCOMPARE(rows.rowCount(), 3L);
    QCOMPARE(rows.text(cond::kColValue, 1), std::string("1800,2000"));
    QCOMPARE(rows.text(cond::kColValue, 2), std::string("1000,1400"));
    // A click on a condition row opens that row in the editor.
    const QPoint second = window->vaSpread3()->visualRect(window->vaSpread3()->model()->index(1, 2)).center();
    QTest::mouseClick(window->vaSpread3()->viewport(), Qt::LeftButton, {}, second);
    // The view's model counts rows from 0 and the grid from 1, so the click on index(1, 2) opens
    // grid row 2.
    QCOMPARE(editor->model()->lngJoukenRow(), 2L);
    QVERIFY(editor->control<QRadioButton>(QStringLiteral("optTaishou_1"))->isChecked());
    QCOMPARE(editor->control<QLineEdit>(QStringLiteral("txtHani_0"))->text(), QStringLiteral("1000"));
    kv::analyzer::gui::test::closeAllDocuments(*main_);
  }

  // Runs the search twice from the same editor. The first run leaves one name in the boxes by a
  // double click; the second starts from that name, adds two more by single clicks and confirms
  // with OK. The condition row is then checked against the joined names and codes.
  void theSearchWindowSelectsByDoubleClickAndByClicks() {
    auto [window, editor] = newWindowWithEditor();
    pick(*editor, "騎手", 0);
    auto* cmdKen = editor->control<QPushButton>(QStringLiteral("cmdKen"));
    QVERIFY(cmdKen->isVisible());
    auto* txtData = editor->control<QLineEdit>(QStringLiteral("txtData"));
    auto* txtData2 = editor->control<QLineEdit>(QStringLiteral("txtData2"));
    // Takes a grid row, which counts from 1, and returns a point in viewport coordinates. The
    // point can be clicked only while the row is scrolled into view.
    auto rowCenter = [](SearchWindow* s, long row) {
      return s->vaSpread1()->visualRect(s->vaSpread1()->model()->index(int(row - 1), 0)).center();
    };

    QString name2, code2;
    ModalAnswerer answerer;
    // The click on cmdKen returns only after the search dialog has closed, so everything done in
    // the dialog has to be queued as an answer beforehand.
    answerer.answer([&](QWidget* dialog) {
      auto* search = qobject_cast<SearchWindow*>(dialog);
      QVERIFY(search);
      QCOMPARE(search->windowTitle(), QStringLiteral("騎手検索"));
      const kv::Grid& grid = search->model().vaSpread1;
      QVERIFY(grid.rowCount() > 3 && grid.columnCount() > 1);
      // A second click on the same header reverses the order.
      QTest::qWait(50);
      auto* header = search->vaSpread1()->horizontalHeader();
      const QPoint title(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
      // Names sort by their code page 932 bytes, as the grid orders texts.
      auto sortKey = [&grid](long row) { return kv::utf8ToCp932(grid.text(1, row)); };
      // The comparison allows equality because two rows may carry the same name.
      QVERIFY(sortKey(1) <= sortKey(2));
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
      QVERIFY(sortKey(1) >= sortKey(2));
      // Read after the last sort, since sorting moves the rows. Column 1 holds the name and column
      // 2 its code.
      name2 = q(grid.text(1, 2));
      code2 = q(grid.text(2, 2));
      QTest::mouseClick(search->vaSpread1()->viewport(), Qt::LeftButton, {}, rowCenter(search, 2));
      QTest::mouseDClick(search->vaSpread1()->viewport(), Qt::LeftButton, {}, rowCenter(search, 2));
      if (search->isVisible()) search->reject();  // the test failed: do not hang
    });
    QTest::mouseClick(cmdKen, Qt::LeftButton);
    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(txtData->text(), name2);
    QCOMPARE(txtData2->text(), code2);

    // The name chosen before comes back selected; two more clicks and OK.
    QString names, codes;
    answerer.answer([&](QWidget* dialog) {
      auto* search = qobject_cast<SearchWindow*>(dialog);
      QVERIFY(search);
      const kv::Grid& grid = search->model().vaSpread1;
      // The dialog is a new one and its order need not be that of the first run, so the row is
      // searched by name rather than taken to be row 2 again.
      const long chosen = search->model().findRow(name2.toStdString());
      QVERIFY(search->model().isSelected(chosen));
      QCOMPARE(grid.backColor(1, chosen).value_or(0), kv::analyzer::kSearchSelectedColor);
      // Picks two further rows that differ from the chosen one. With 10 rows and chosen = 10,
      // first is 1 and last is 9; with chosen = 1, they are 2 and 10. The first run checked that
      // there are more than 3 rows, so the three rows are distinct.
      const long first = chosen == 1 ? 2 : 1;
      const long last = chosen == grid.rowCount() ? grid.rowCount() - 1 : grid.rowCount();
      QTest::mouseClick(search->vaSpread1()->viewport(), Qt::LeftButton, {}, rowCenter(search, first));
      // The last row may lie below the visible part, where its rectangle is outside the viewport
      // and a click would miss. The centre is computed after the scrolling for the same reason.
      search->vaSpread1()->scrollToBottom();
      QTest::mouseClick(search->vaSpread1()->viewport(), Qt::LeftButton, {}, rowCenter(search, last));
      std::vector<long> selected = {first, chosen, last};
      // The window joins the selected names in row order, not in the order of the clicks, so the
      // expected texts are built from sorted row numbers.
      std::sort(selected.begin(), selected.end());
      for (long row : selected) {
        names += (names.isEmpty() ? "" : "+") + q(grid.text(1, row));
        codes += (codes.isEmpty() ? "" : "+") + q(grid.text(2, row));
      }
      QTest::mouseClick(search->button("cmdOk"), Qt::LeftButton);
    });
    QTest::mouseClick(cmdKen, Qt::LeftButton);
    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(txtData->text(), names);
    QCOMPARE(txtData2->text(), codes);
    clickOk(*editor);
    // With the names A+B and the codes 01+02 the stored text would be "A+B,01+02,0,0". The third
    // field is the chkNot flag that enterValue() reads for this kind of item.
    QCOMPARE(q(window->model().vaSpread3.text(cond::kColValue, 1)), names + "," + codes + ",0,0");
    kv::analyzer::gui::test::closeAllDocuments(*main_);
  }

  void aSearchQueryThatFailsIsToldAndChangesNothing() {
    // A reference to the program's own catalog, not a copy, so the change below is seen by the
    // search window and has to be undone.
    kv::Catalog& c = program_->state().catalog;
    const int item = *c.itemIndex("騎手名");
    const std::string query = c.strData[item];
    c.strData[item] = "SELECT 名前 FROM 無い表";
    auto [window, editor] = newWindowWithEditor();
    pick(*editor, "騎手名", 0);
    auto* txtData = editor->control<QLineEdit>(QStringLiteral("txtData"));
    retype(txtData, "武");
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok);
    QTest::mouseClick(editor->control<QPushButton>(QStringLiteral("cmdKen")), Qt::LeftButton);
    // Restored before the first check, because a failing QCOMPARE leaves the function at once and
    // the later tests would then run with the broken query.
    c.strData[item] = query;
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY2(answerer.seen().front().text.startsWith(QStringLiteral("検索できませんでした。")),
             qPrintable(answerer.seen().front().text));
    // The message has to carry the name of the missing table, which shows that the database's own
    // error text reaches the user.
    QVERIFY(answerer.seen().front().text.contains(QStringLiteral("無い表")));
    QCOMPARE(txtData->text(), QStringLiteral("武"));
    kv::analyzer::gui::test::closeAllDocuments(*main_);
  }

  // The text is accepted as a condition row without being parsed as SQL; the error appears only
  // when the analysis runs. It must then give one message, leave an entry in the error log and put
  // no rows into the result.
  void anExtendedConditionThatIsNotSqlFailsTheAnalysis() {
    auto [window, editor] = newWindowWithEditor();
    auto* cmdKaku = editor->control<QPushButton>(QStringLiteral("cmdKaku"));
    const int height = editor->height();
    QTest::mouseClick(cmdKaku, Qt::LeftButton);
    QCOMPARE(cmdKaku->text(), QStringLiteral("▲拡張モード解除▲"));
    QVERIFY(editor->height() > height);
    auto* txtKaku = editor->control<QPlainTextEdit>(QStringLiteral("txtKaku"));
    QVERIFY(txtKaku->isVisible());
    txtKaku->setFocus();
    typeText(txtKaku, QStringLiteral("D番組データ.距離 = ="));
    // The Return key puts a line break into the text. The stored value has a space in its place,
    // so the condition stays on one line: "= =" and "1000" become "= = 1000".
    QTest::keyClick(txtKaku, Qt::Key_Return);
    typeText(txtKaku, QStringLiteral("1000"));
    QTest::mouseClick(editor->control<QPushButton>(QStringLiteral("cmdKakutei")), Qt::LeftButton);
    const kv::Grid& rows = window->model().vaSpread3;
    QCOMPARE(rows.text(cond::kColName, 1), std::string(cond::kExtendedName));
    QCOMPARE(rows.text(cond::kColValue, 1), std::string("D番組データ.距離 = = 1000"));
    QCOMPARE(cmdKaku->text(), QStringLiteral("▼拡張モード（高度な条件指定）▼"));
    QVERIFY(!txtKaku->isVisible());

    std::vector<std::string> logged;
    // The subscription is kept in a variable so that it lasts through the analysis. Notices are
    // filtered out, so a mere notice cannot satisfy the check that something was logged.
    auto errors = kv::errorLogger().subscribe([&logged](const kv::ErrorLogger::Entry& entry) {
      if (!entry.notice) logged.push_back(entry.procedure);
    });
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Ok);
    main_->action(QStringLiteral("tlbAnalyzeExecute"))->trigger();
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY2(answerer.seen().front().text.startsWith(QString::fromUtf8(kv::analyzer::gui::kAnalysisFailedMessage)),
             qPrintable(answerer.seen().front().text));
    QVERIFY(!logged.empty());
    QCOMPARE(window->model().vaSpread2.rowCount(), 0L);  // nothing analysed
    kv::analyzer::gui::test::closeAllDocuments(*main_);
  }

  // Makes a layout in the editor, reads it back from the store in display order and then shows it
  // in the list tab of a new analysis, comparing all three with the same list of names.
  void aListLayoutIsMadeReorderedSavedAndShown() {
    kv::db::Connection& store = *program_->state().dbMain;
    // Starts without stored layouts, so the editor opens with no layout name and the first OK is
    // refused.
    store.Execute("DELETE FROM 一覧表示設定");
    ModalAnswerer answerer;
    QString refusal;
    answerer.answer([&](QWidget* dialog) {
      auto* editor = qobject_cast<ConditionEditorWindow*>(dialog);
      QVERIFY(editor);
      // The dialogs the editor opens in turn (a timer does not fire again
      // inside its own handler, so they get answerers of their own).
      ModalAnswerer inner;
      inner.press(QMessageBox::Ok);
      inner.answer([](QWidget* input) {
        auto* name = qobject_cast<QInputDialog*>(input);
        QVERIFY(name);
        QCOMPARE(name->labelText(), QString::fromUtf8(kv::analyzer::kNewLayoutPrompt));
        name->setTextValue(QStringLiteral("私の一覧"));
        name->accept();
      });
      QCOMPARE(editor->windowTitle(), QStringLiteral("一覧表示項目設定"));
      QVERIFY(editor->control<QWidget>(QStringLiteral("frmJouken_6"))->isVisible());
      clickOk(*editor);  // no layout name yet: refused with a message
      QVERIFY(editor->isVisible());
      QTest::mouseClick(editor->control<QPushButton>(QStringLiteral("cmdNewSet")), Qt::LeftButton);
      auto* list = editor->control<QListWidget>(QStringLiteral("List1"));
      // A new layout starts with six entries. The added 前走距離 becomes the seventh at the end, cmdUp
      // moves it above 着順, and deleting row 0 removes 開催日, which leaves the six names expected
      // below.
      QCOMPARE(list->count(), 6);
      pick(*editor, "距離", 1);
      QTest::mouseClick(editor->control<QPushButton>(QStringLiteral("cmdAdd")), Qt::LeftButton);
      // The entry's caption joins the target and the item: target 1 of 距離 becomes 前走距離.
      QCOMPARE(list->currentItem()->text(), QStringLiteral("前走距離"));
      QTest::mouseClick(editor->control<QPushButton>(QStringLiteral("cmdUp")), Qt::LeftButton);
      list->setCurrentRow(0);
      QTest::mouseClick(editor->control<QPushButton>(QStringLiteral("cmdDel")), Qt::LeftButton);  // 開催日
      QCOMPARE(inner.unexpected(), 0);
      // The text is carried out of the handler because `inner` ends with it. value(0) gives a
      // default entry when no box was seen, so the comparison fails instead of reading past the
      // end.
      refusal = inner.seen().value(0).text;
      clickOk(*editor);
      if (editor->isVisible()) editor->reject();  // the test failed: do not hang
    });
    main_->action(QStringLiteral("mnuOptIchiran"))->trigger();
    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(refusal, QString::fromUtf8(kv::analyzer::kNoLayoutNameMessage));

    const std::vector<std::string> expected = {"開催場所", "Ｒ", "馬番", "馬名", "前走距離", "着順"};
    std::vector<std::string> stored;
    auto rows = store.openSnapshot("SELECT 項目名 FROM 一覧表示設定 WHERE 設定名='私の一覧' ORDER BY 表示順");
    for (; !rows->eof(); rows->MoveNext()) stored.push_back(rows->text("項目名"));
    QCOMPARE(stored, expected);

    // The list tab shows it after an analysis made in the editor.
    auto [window, editor] = newWindowWithEditor();
    pick(*editor, "距離", 0);
    // Equal ends make a range of exactly one distance.
    enterValue(*editor, "1200,1200");
    clickOk(*editor);
    editor->hide();
    QVERIFY(window->runAnalysis());
    // Without this check the row counts compared below could both be 0 and the test would pass
    // without showing anything.
    QVERIFY(window->model().vaSpread4.rowCount() > 0);
    window->SSTab1()->setCurrentIndex(2);
    answerer.answer([](QWidget* dialog) {
      auto* list = dialog->findChild<QListWidget*>(QStringLiteral("List1"));
      QVERIFY(list);
      const auto found = list->findItems(QStringLiteral("私の一覧"), Qt::MatchExactly);
      QVERIFY(!found.isEmpty());
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    });
    QTest::mouseClick(window->button("cmdIchiran"), Qt::LeftButton);
    const kv::Grid& shown = window->model().vaSpread1;
    QCOMPARE(shown.rowCount(), window->model().vaSpread4.rowCount());
    // Grid columns count from 1, so expected[0] is compared with title(1).
    for (std::size_t i = 0; i < expected.size(); ++i) QCOMPARE(shown.title(long(i) + 1), expected[i]);
    kv::analyzer::gui::test::closeAllDocuments(*main_);
  }
};

KV_GUI_TEST_MAIN(ConditionEditorWindowTest)
#include "condition_editor_window_test.moc"
