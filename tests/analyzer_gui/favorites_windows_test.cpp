// KVAnalyze's favorites windows through their real widgets (offscreen): the
// favorites dialog adding a closing window's analysis and organizing the
// tree (drag and drop, label edits, Cancel), the organizer grid, the import
// dialog and the pair-bet window against the batch command. One year of
// generated races (seed 1) in an app folder laid out as the demo's.

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "analyzer/core/export/csv_export.h"
#include "analyzer/gui/analysis_window.h"
#include "analyzer/gui/analyzer_program.h"
#include "analyzer/gui/favorite_import_dialog.h"
#include "analyzer/gui/favorite_organizer_window.h"
#include "analyzer/gui/favorite_tree_dialog.h"
#include "analyzer/gui/main_window.h"
#include "analyzer/gui/pair_bet_window.h"
#include "common/db/connection.h"
#include "common/db/sql_literal.h"
#include "common/text/cp932.h"
#include "tests/gui/support/gui_test_main.h"
#include "tests/gui/support/modal_answerer.h"
#include "tests/support/app_folder.h"

using kv::analyzer::gui::AnalyzerProgram;
using kv::analyzer::gui::FavoriteOrganizerWindow;
using kv::analyzer::gui::FavoriteTreeDialog;
using kv::analyzer::gui::MainWindow;
using kv::analyzer::gui::PairBetWindow;
using kv::gui::test::ModalAnswerer;
using kv::gui::test::typeText;

namespace {

// The favorites the store starts with: name, group, WHERE text.
struct StoredFavorite {
  // Plain text without SQL quoting; initTestCase() quotes it when it builds the INSERT.
  const char* name;
  const char* group;
  const char* where;
};
// Later tests count on these rows: three in 人気 and one each in 騎手 and お気に入り. O'Brien carries an
// apostrophe, so SQL that forgets to double it fails.
const StoredFavorite kFavorites[] = {
    {"一番人気", "人気", "T成績データ.確定単勝人気順位 = 1"},
    {"二三番人気", "人気", "T成績データ.確定単勝人気順位 IN (2, 3)"},
    {"上位人気", "人気", "T成績データ.確定単勝人気順位 <= 3"},
    {"O'Brien", "騎手", "T成績データ.確定単勝人気順位 = 4"},
    {"外枠", "お気に入り", "T成績データ.確定単勝人気順位 = 5"},
};

// An export file with one favorite.
const char* kExportFile =
    "T000,取込み条件\r\n"
    "T001,取込組\r\n"
    "T002,True\r\n"
    "T003, 255\r\n"
    "MODE, 0,,0\r\n"
    "J000,0,0,0,0,1,1,0,0,0,0\r\n"
    "J007,1200,1600\r\n"
    "K000,\r\n"
    "K002,\r\n"
    "K003,\r\n"
    "K008,\r\n"
    "K005,取り込んだ条件\r\n"
    "K006,,0,0,,\r\n"
    "K007,スクリプト\r\n";

// Searches all levels of the tree, so it finds groups as well as favorites, and returns the first
// exact match or null. A favorite with the same name as a group could therefore be mistaken for
// it.
QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& text) {
  const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// Drops the tree's current item onto `target`, as the end of a drag does.
void dropOnto(QTreeWidget* tree, QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  // The mime data is made from the current index, so the dragged item has to be made current
  // first.
  tree->setCurrentItem(dragged);
  // mimeData() hands its result to the caller. The events only point to it, so the unique_ptr has
  // to live until the drop has been handled.
  std::unique_ptr<QMimeData> data(tree->model()->mimeData({tree->currentIndex()}));
  const QPoint at = tree->visualItemRect(target).center();
  // The events go straight to the viewport in the order a real drag has: enter, move, drop. No
  // mouse movement or drag loop is needed. The checks in between stop the helper when the tree
  // refuses the drag, before a drop that would mean nothing.
  QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(tree->viewport(), &enter);
  QVERIFY(enter.isAccepted());
  QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(tree->viewport(), &move);
  QVERIFY(move.isAccepted());
  QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(tree->viewport(), &drop);
}

// Types `text` over an item view's open editor and commits it with Enter.
void typeIntoEditor(QWidget* view, const QString& text) {
  QLineEdit* editor = nullptr;
  // The view creates its editor as a child widget, perhaps only after events have run, so the
  // search is repeated until a visible one turns up. Callers pass the viewport, which is the
  // parent of the editor.
  QTRY_VERIFY((editor = view->findChild<QLineEdit*>()) != nullptr && editor->isVisible());
  // The editor opens with the old text in it. Selecting everything makes the first key replace it.
  editor->selectAll();
  typeText(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
}

// Closes a dialog a failed check left open, so the test goes on.
struct CloseWhenLeft {
  // A QPointer turns null when the dialog is destroyed, so the destructor does not touch a dialog
  // that has already gone.
  QPointer<QWidget> dialog;
  ~CloseWhenLeft() {
    // A failed QVERIFY returns from the handler while the dialog is still open, and the test would
    // wait for it forever. The queued call runs reject() once control is back in the event loop,
    // not inside the handler that is just ending.
    if (dialog && dialog->isVisible()) QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
  }
};

// The favorites dialog that opened, filled.
FavoriteTreeDialog* filledDialog(QWidget* dialog) {
  // Returns null both for another kind of dialog and when the tree is not filled in time, so one
  // QVERIFY in the caller covers both. qWaitFor keeps processing events, which lets the filling go
  // on while it waits.
  auto* favorites = qobject_cast<FavoriteTreeDialog*>(dialog);
  if (!favorites) return nullptr;
  return QTest::qWaitFor([&] { return favorites->isFilled(); }) ? favorites : nullptr;
}

}  // namespace

// The slots share one store and build on one another in the order of their declaration. Closing a
// window adds 閉じた窓 to 騎手, organizing turns 外枠 into 外枠'改 in 人気, and the organizer test counts on
// both groups as they then are. Moving, adding or removing a slot can change the counts expected
// further down.
class FavoritesWindowsTest : public QObject {
  Q_OBJECT

 private:
  // folder_ is initialised from dir_, so this order of declaration has to stay.
  kv::test::TempDir dir_;
  kv::test::AppFolder folder_{dir_};
  std::string boxCsv_, flowCsv_, kvaFile_;
  std::unique_ptr<AnalyzerProgram> program_;
  MainWindow* main_ = nullptr;

  kv::db::Connection& store() { return *program_->state().dbMain; }

  // Gives the first field of the first row as text. A query without rows gives "(none)", which
  // lets a test state that a favorite does not exist.
  std::string storedText(const std::string& sql) {
    auto rows = store().openSnapshot(sql);
    return rows->eof() ? "(none)" : kv::db::toText(rows->field(0));
  }

  // The grid's rows as they would be exported.
  std::string csvOf(const kv::Grid& grid, const std::string& name) {
    const std::string path = dir_.file(name);
    // QCOMPARE contains a plain return, which does not compile in a function that returns a
    // string, so it sits in a lambda of its own. A failure is recorded, but only the lambda is
    // left, and the file is still read afterwards.
    [&] { QCOMPARE(kv::analyzer::subExport(path, grid, program_->ui()), kv::analyzer::ExportOutcome::Written); }();
    return kv::readFileBytes(path);
  }

  // Chooses `text` in the favorites dialog the next "参照" opens.
  static ModalAnswerer::Action pick(const QString& text) {
    // The text is captured by value because the action runs later, when the dialog opens, and
    // pick() has returned by then.
    return [text](QWidget* dialog) {
      CloseWhenLeft guard{dialog};
      FavoriteTreeDialog* favorites = filledDialog(dialog);
      QVERIFY(favorites);
      // The same dialog class also serves adding and organizing; the title tells that it was
      // opened to choose.
      QCOMPARE(favorites->windowTitle(), QStringLiteral("お気に入りの選択"));
      QTreeWidgetItem* item = findItem(favorites->Tree(), text);
      QVERIFY2(item, qPrintable(text));
      favorites->Tree()->setCurrentItem(item);
      favorites->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    };
  }

 private slots:
  void initTestCase() {
    QVERIFY(kv::test::generateRaceData(KV_RACEGEN_BIN, folder_.data, "--years 1 --races-per-day 4 --seed 1"));
    folder_.layOut(KV_INIT_STORE_FILE);
    // Creates the store, which has to exist before the connection below can open it and insert the
    // favorites.
    QCOMPARE(folder_.run(KV_ANALYZE_BIN, "--init --user テスト").exitCode, 0);
    {
      auto store = kv::db::Connection::open(folder_.app + "/KVAnalyze.mdb");
      // The block around this loop closes the connection before the batch commands run on the same
      // store. sqlQuoted() makes the names fit for SQL, so O'Brien goes in as 'O''Brien'.
      for (const StoredFavorite& f : kFavorites)
        store->Execute(std::string("INSERT INTO お気に入り (名称, グループ名, 表示, ＷＨＥＲＥ文, 作者名, 条件) VALUES (") +
                       kv::sqlQuoted(f.name) + ", " + kv::sqlQuoted(f.group) + ", -1, " + kv::sqlQuoted(f.where) +
                       ", 'テスト', 'MODE, 0')");
    }
    // The batch command's figures for the pair-bet window, before the
    // window program holds the app folder.
    boxCsv_ = dir_.file("box.csv");
    flowCsv_ = dir_.file("flow.csv");
    // A box needs one favorite and the flow bet two. The window test later chooses the same
    // favorites, so both sides calculate the same bets and their files can be compared byte by
    // byte.
    QCOMPARE(folder_.run(KV_ANALYZE_BIN, "--umaren 上位人気 --box --csv " + kv::test::shellQuoted(boxCsv_)).exitCode, 0);
    QCOMPARE(folder_.run(KV_ANALYZE_BIN, "--umaren 一番人気 二三番人気 --csv " + kv::test::shellQuoted(flowCsv_))
                 .exitCode,
             0);
    kvaFile_ = dir_.file("取込み.kva");
    // The source text is UTF-8, while the export file is in code page 932, so it is converted
    // before it is written. The line ends in the text are already CR LF.
    kv::writeFileBytes(kvaFile_, kv::utf8ToCp932(kExportFile));

    qputenv("KV_APPDIR", QByteArray::fromStdString(folder_.app));
    qputenv("KV_WINDIR", QByteArray::fromStdString(folder_.windir));
    program_ = std::make_unique<AnalyzerProgram>();
    // No answers are queued here, so the program has to start without opening a dialog. The batch
    // command above has already set up the store with its user.
    main_ = program_->start();
    QVERIFY2(main_, program_->failure().c_str());
    main_->resize(1400, 1000);
  }

  void cleanupTestCase() {
    if (main_) {
      for (QMdiSubWindow* sub : main_->mdiArea()->subWindowList()) {
        // A window marked as changed asks on closing whether to add it to the favorites. Nobody
        // would answer that here, so the mark is cleared first.
        if (auto* w = qobject_cast<kv::analyzer::gui::AnalysisWindow*>(sub->widget())) w->model().SaveFlgSet(false);
        sub->close();
      }
      main_->close();
    }
    program_.reset();
  }

  void theFavoritesCommandsAreEnabled() {
    // The action's name is the failure text, so a failing check tells which command is disabled.
    for (const char* name : {"mnuFavoOpen", "mnuFavoMnt_1", "mnuFavoMnt_2", "mnu_FavoSaiKeisan", "mnuInport",
                             "mnuExport", "tblFavoOpen", "bmnuFavoMnt_1"})
      QVERIFY2(main_->action(QString::fromLatin1(name))->isEnabled(), name);
  }

  // A changed window offers itself as a favorite when it closes; the name
  // and group chosen in the dialog are stored and the tree then shows it.
  void aClosingWindowIsAddedAndAppearsInTheTree() {
    auto* window = &main_->LoadNewDoc();
    window->model().SaveFlgSet(true);  // what an edit of its conditions does
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Yes);  // "…はデータが変更されています。お気に入りに追加しますか？"
    answerer.press(QMessageBox::Yes);  // no analysis yet: add all the same
    answerer.answer([](QWidget* dialog) {
      CloseWhenLeft guard{dialog};
      FavoriteTreeDialog* favorites = filledDialog(dialog);
      QVERIFY(favorites);
      QCOMPARE(favorites->windowTitle(), QStringLiteral("お気に入りに追加"));
      QVERIFY(!findItem(favorites->Tree(), QStringLiteral("一番人気")));  // groups only
      auto* name = favorites->findChild<QLineEdit*>(QStringLiteral("txtFavoName"));
      // The dialog suggests the window's own name, which starts with "Document" for a new window.
      QVERIFY(name->text().startsWith(QStringLiteral("Document")));
      name->setText(QStringLiteral("閉じた窓"));
      // The current item of the tree decides the group under which the favorite is stored.
      favorites->Tree()->setCurrentItem(findItem(favorites->Tree(), QStringLiteral("騎手")));
      favorites->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
    });
    // The document sits inside an MDI subwindow, and that is what gets closed. The call runs
    // through all three dialogs and returns true only if the window really closed.
    QVERIFY(window->parentWidget()->close());
    QCOMPARE(answerer.unexpected(), 0);
    // The message begins with the document's name, so only its fixed ending is compared.
    QCOMPARE(answerer.seen().at(0).text.endsWith(QStringLiteral("はデータが変更されています。お気に入りに追加しますか？")),
             true);
    QCOMPARE(storedText("select グループ名 from お気に入り where 名称 = '閉じた窓'"), std::string("騎手"));

    answerer.answer([](QWidget* dialog) {
      CloseWhenLeft guard{dialog};
      FavoriteTreeDialog* favorites = filledDialog(dialog);
      QVERIFY(favorites);
      QTreeWidgetItem* added = findItem(favorites->Tree(), QStringLiteral("閉じた窓"));
      QVERIFY(added);
      QCOMPARE(added->parent()->text(0), QStringLiteral("騎手"));
      favorites->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    });
    main_->action(QStringLiteral("mnuFavoMnt_1"))->trigger();
    QCOMPARE(answerer.unexpected(), 0);
  }

  // Organize mode: a favorite dragged into another group and renamed by a
  // label edit; Cancel leaves the store as it was, OK writes both.
  void organizeMovesAndRenamesOnlyOnOk() {
    // The Cancel round comes first on purpose: it has to leave 外枠 in お気に入り, which the OK round
    // then needs as its starting point and checks again.
    for (const bool ok : {false, true}) {
      ModalAnswerer answerer;
      answerer.answer([ok](QWidget* dialog) {
        CloseWhenLeft guard{dialog};
        FavoriteTreeDialog* favorites = filledDialog(dialog);
        QVERIFY(favorites);
        QTreeWidget* tree = favorites->Tree();
        QTreeWidgetItem* moved = findItem(tree, QStringLiteral("外枠"));
        QVERIFY(moved);
        QCOMPARE(moved->parent()->text(0), QStringLiteral("お気に入り"));
        dropOnto(tree, moved, findItem(tree, QStringLiteral("人気")));
        // `moved` is used again after the drop, so the dialog has to move the existing tree item.
        // If it made a new one, this pointer would be left dangling.
        QCOMPARE(moved->parent()->text(0), QStringLiteral("人気"));

        tree->setCurrentItem(moved);
        tree->editItem(moved, 0);
        // The apostrophe tests the quoting when the new name is written. In the queries below it
        // is doubled, so '外枠''改' stands for 外枠'改.
        typeIntoEditor(tree->viewport(), QStringLiteral("外枠'改"));
        QTRY_COMPARE(moved->text(0), QStringLiteral("外枠'改"));
        favorites->findChild<QPushButton*>(QString::fromLatin1(ok ? "OKButton" : "CancelButton"))->click();
      });
      main_->action(QStringLiteral("mnuFavoMnt_1"))->trigger();
      QCOMPARE(answerer.unexpected(), 0);
      if (!ok) {
        // After Cancel the store must show neither the move nor the new name, although the tree in
        // the dialog showed both.
        QCOMPARE(storedText("select グループ名 from お気に入り where 名称 = '外枠'"), std::string("お気に入り"));
        QCOMPARE(storedText("select 名称 from お気に入り where 名称 = '外枠''改'"), std::string("(none)"));
      }
    }
    QCOMPARE(storedText("select グループ名 from お気に入り where 名称 = '外枠''改'"), std::string("人気"));
    QCOMPARE(storedText("select 名称 from お気に入り where 名称 = '外枠'"), std::string("(none)"));
  }

  // A label edit to a blank name or to another favorite's name is refused
  // with its message and the node keeps its name.
  void badLabelEditsAreRefused() {
    // The first text is an ideographic space followed by an ordinary one, so trimming only ASCII
    // spaces would not find it blank. The second is the name of a favorite that exists.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("\u3000 "), QStringLiteral("名前を入力して下さい")},
        {QStringLiteral("一番人気"), QStringLiteral("「一番人気」は既に登録されています")}};
    for (const auto& [typed, message] : cases) {
      ModalAnswerer answerer;
      QString shown;
      answerer.answer([typed, &shown](QWidget* dialog) {
        CloseWhenLeft guard{dialog};
        FavoriteTreeDialog* favorites = filledDialog(dialog);
        QVERIFY(favorites);
        // The refusal opens inside this answer: a timer of its own answers it.
        QTimer boxes;
        // Every 5 ms the timer looks for a message box on top of the favorites dialog, notes its
        // text and clicks OK. The box runs its own event loop inside the label edit, and the timer
        // keeps firing there, so the edit can finish.
        QObject::connect(&boxes, &QTimer::timeout, [&] {
          if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
          }
        });
        boxes.start(5);
        QTreeWidgetItem* item = findItem(favorites->Tree(), QStringLiteral("O'Brien"));
        favorites->Tree()->editItem(item, 0);
        typeIntoEditor(favorites->Tree()->viewport(), typed);
        // Waits for the refusal before looking at the node, since only then is its name known to
        // be final.
        QTRY_VERIFY(!shown.isEmpty());
        QCOMPARE(item->text(0), QStringLiteral("O'Brien"));
        favorites->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
      });
      main_->action(QStringLiteral("mnuFavoMnt_1"))->trigger();
      QCOMPARE(answerer.unexpected(), 0);
      QCOMPARE(shown, message);
    }
  }

  void theOrganizerSortsFiltersEditsAndDeletes() {
    main_->action(QStringLiteral("mnuFavoMnt_2"))->trigger();
    auto* organizer = main_->findChild<FavoriteOrganizerWindow*>();
    QVERIFY(organizer && organizer->isVisible());
    QCOMPARE(organizer->windowTitle(), QStringLiteral("お気に入りの整理（ダイレクト編集）"));
    const kv::Grid& grid = organizer->model().vaSpread1;
    auto names = [&] {
      QStringList list;
      // Column 3 holds the name. The list is read anew on each call, so it follows sorting and
      // filtering.
      for (long row = 1; row <= grid.rowCount(); ++row) list << QString::fromStdString(grid.text(3, row));
      return list;
    };
    // The five favorites inserted at the start and 閉じた窓 from the closing test; the renamed one
    // still counts as one.
    QCOMPARE(grid.rowCount(), 6L);

    // A second click on the 名称 header reverses the order.
    QHeaderView* titles = organizer->vaSpread1()->horizontalHeader();
    // Header sections count from 0, so section 2 is grid column 3, the name.
    const QPoint nameTitle(titles->sectionViewportPosition(2) + titles->sectionSize(2) / 2, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, nameTitle);
    QStringList ascending = names();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, nameTitle);
    QStringList descending = names();
    // Turned round, the second order has to equal the first. That holds exactly because no two
    // favorites share a name; rows with equal names could keep their places.
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(descending, ascending);

    organizer->cboGroup()->setCurrentText(QStringLiteral("騎手"));
    QStringList shown = names();
    // Sorted here because the rows still stand in the order the header clicks left.
    shown.sort();
    QCOMPARE(shown, (QStringList{QStringLiteral("O'Brien"), QStringLiteral("閉じた窓")}));

    // In place: the comment of the first row.
    const long comment = 30;
    // Guards the fixed column number: if the columns change, this fails before the edit goes into
    // the wrong cell.
    QCOMPARE(grid.title(comment), std::string("コメント"));
    // Which of the two favorites is in row 1 depends on the sorting, so its name is kept to find
    // the row in the store. It may be O'Brien, hence the quoting below.
    const std::string first = grid.text(3, 1);
    // The model counts from 0: grid row 1 and column 30 are index(0, 29).
    const QModelIndex cell = organizer->vaSpread1()->model()->index(0, comment - 1);
    organizer->vaSpread1()->setCurrentIndex(cell);
    organizer->vaSpread1()->edit(cell);
    typeIntoEditor(organizer->vaSpread1()->viewport(), QStringLiteral("本命サイド"));
    // The edit has to reach the store by itself, without a save command. The query is repeated
    // until the text arrives or the time runs out.
    QTRY_COMPARE(storedText("select コメント from お気に入り where 名称 = " + kv::sqlQuoted(first)),
                 std::string("本命サイド"));
    QCOMPARE(grid.text(comment, 1), std::string("本命サイド"));

    // Delete the selected rows.
    organizer->vaSpread1()->selectionModel()->select(
        QItemSelection(organizer->vaSpread1()->model()->index(0, 0), organizer->vaSpread1()->model()->index(1, 5)),
        QItemSelectionModel::ClearAndSelect);
    ModalAnswerer answerer;
    answerer.press(QMessageBox::Yes);
    // The menu's action is triggered directly, without opening the menu. The selection spans two
    // rows, which are all that the filter shows, so both favorites of 騎手 are deleted.
    organizer->mnu_migiclick()->findChild<QAction*>(QStringLiteral("mnu_del"))->trigger();
    QCOMPARE(answerer.seen().at(0).text,
             QStringLiteral("選択されている（黒く反転）お気に入りを全て削除します。よろしいですか？"));
    QCOMPARE(grid.rowCount(), 0L);
    QCOMPARE(storedText("select count(*) from お気に入り where グループ名 = '騎手'"), std::string("0"));
    // Six favorites less the two deleted. This shows that the rows hidden by the filter were not
    // touched.
    QCOMPARE(storedText("select count(*) from お気に入り"), std::string("4"));
    organizer->close();
  }

  void theImportDialogImportsAKvaWithAPrefix() {
    ModalAnswerer answerer;
    answerer.answer([](QWidget* dialog) {
      CloseWhenLeft guard{dialog};
      auto* import = qobject_cast<kv::analyzer::gui::FavoriteImportDialog*>(dialog);
      QVERIFY(import);
      QCOMPARE(import->windowTitle(), QStringLiteral("お気に入りのインポート"));
      auto* frame = import->findChild<QWidget*>(QStringLiteral("frmName"));
      // isHidden() reads the widget's own state, so the result does not depend on whether its
      // parent is shown.
      QVERIFY(frame->isHidden());
      import->findChild<QCheckBox*>(QStringLiteral("chkName"))->click();
      QVERIFY(!frame->isHidden());
      typeText(import->findChild<QLineEdit*>(QStringLiteral("txtName")), QStringLiteral("旧_"));
      import->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    });
    // The dialog and the file choice are both queued before the command, which returns only when
    // the import is over.
    answerer.chooseFile(QString::fromStdString(kvaFile_));
    main_->action(QStringLiteral("mnuInport"))->trigger();
    QCOMPARE(answerer.unexpected(), 0);
    // The prefix 旧_ is put before the name in the file's T000 line, giving 旧_取込み条件. The group
    // comes from the T001 line and takes no prefix; the comment checked next comes from K005.
    QCOMPARE(storedText("select グループ名 from お気に入り where 名称 = '旧_取込み条件'"), std::string("取込組"));
    QCOMPARE(storedText("select コメント from お気に入り where 名称 = '旧_取込み条件'"), std::string("取り込んだ条件"));
  }

  // BOX from one favorite and flow from two, chosen through "参照": the
  // window's figures are the batch command's.
  void thePairBetWindowMatchesTheBatchCommand() {
    PairBetWindow& window = main_->newPairBetWindow();
    // Option 1 is the box bet, which uses only the first favorite; option 0, chosen further down,
    // takes both.
    window.optSyurui(1)->click();
    ModalAnswerer answerer;
    // The answer has to be queued before the click, since the button opens the dialog and waits
    // for it.
    answerer.answer(pick(QStringLiteral("上位人気")));
    window.cmdFavorite(0)->click();
    QCOMPARE(window.txtFavorite(0)->text(), QStringLiteral("上位人気"));
    // A single favorite was chosen, not a whole group, so the group box has to stay unticked.
    QVERIFY(!window.chkFavoGroup(0)->isChecked());
    main_->action(QStringLiteral("tlbAnalyzeExecute"))->trigger();
    QCOMPARE(window.model().vaSpread2.rowCount(), 4L);
    // The window's grid is exported and compared byte for byte with the batch command's file, so a
    // difference in figures, titles or number format fails the test.
    QCOMPARE(csvOf(window.model().vaSpread2, "box_window.csv"), kv::readFileBytes(boxCsv_));

    window.optSyurui(0)->click();
    answerer.answer(pick(QStringLiteral("一番人気")));
    // Replaces 上位人気, which the box bet left in the first field; the second field is filled for the
    // first time.
    window.cmdFavorite(0)->click();
    answerer.answer(pick(QStringLiteral("二三番人気")));
    window.cmdFavorite(1)->click();
    main_->action(QStringLiteral("tlbAnalyzeExecute"))->trigger();
    QCOMPARE(answerer.unexpected(), 0);
    QCOMPARE(window.model().vaSpread2.rowCount(), 5L);
    QCOMPARE(csvOf(window.model().vaSpread2, "flow_window.csv"), kv::readFileBytes(flowCsv_));
  }
};

KV_GUI_TEST_MAIN(FavoritesWindowsTest)
#include "favorites_windows_test.moc"
