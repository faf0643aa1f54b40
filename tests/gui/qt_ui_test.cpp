// QtUi with real Qt dialogs answered the way a person would: message boxes
// with their buttons, icons and captions in Japanese, the input box, the file
// dialogs with the suite's filters, the clipboard, the throttled event pump,
// the progress window and the base-settings dialog.

#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <sstream>

#include "common/gui/file_filter.h"
#include "common/gui/qt_ui.h"
#include "tests/gui/support/gui_test_main.h"
#include "tests/gui/support/modal_answerer.h"

using kv::MsgAnswer;
using kv::MsgButtons;
using kv::MsgIcon;
using kv::gui::EventPump;
using kv::gui::QtUi;
using kv::gui::StartupWindow;
using kv::gui::test::ModalAnswerer;

// Puts the enums into Qt's meta-type system, through which addColumn, newRow and QFETCH store and
// fetch the cells of a data table.
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgIcon)
Q_DECLARE_METATYPE(MsgAnswer)

namespace {

// Handed to QtUi in init(), and the title expected on dialogs that are opened without a caption.
const QString kProgramTitle = QStringLiteral("過去データ分析 for Kivo Vane");

// A clock the test moves by hand.
EventPump::TimePoint fakeNow;
// Passed to EventPump as its clock. Time stands still until a test adds to fakeNow, so the 20 ms
// limit can be tested to the exact millisecond without sleeping.
EventPump::TimePoint fakeClock() { return fakeNow; }

}  // namespace

// Qt Test runs each private slot as a test, once per row where a matching _data slot exists.
// init() and cleanup() surround every such run, so no test sees the window state or pump timing
// left by another.
class QtUiTest : public QObject {
  Q_OBJECT

 private slots:
  // The window comes first because QtUi takes a reference to it and drives it in the progress
  // calls.
  void init() {
    progress_ = std::make_unique<StartupWindow>(kProgramTitle, QStringLiteral("1.0.0"));
    ui_ = std::make_unique<QtUi>(kProgramTitle, *progress_);
  }

  // Reverse order of init(): the QtUi goes while the window it refers to still exists.
  void cleanup() {
    ui_.reset();
    progress_.reset();
  }

  // One row per combination: what msgBox is given, the button to press, then the answer and the
  // look expected. Qt's own button and icon enums travel as int, so they need no declaration
  // above. The first entry of shownButtons must be the default button, because messageBoxes()
  // compares it with the one the box reports.
  void messageBoxes_data() {
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("systemModal");
    QTest::addColumn<int>("press");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<int>("qtIcon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("shownButtons");

    const QString yes = QStringLiteral("はい(&Y)"), no = QStringLiteral("いいえ(&N)");
    const QString cancel = QStringLiteral("キャンセル"), retry = QStringLiteral("再試行");
    // An empty caption falls back to the program's title; the next row has its own caption, which
    // is shown unchanged.
    QTest::newRow("OK, information, the program's title") << MsgButtons::OK << MsgIcon::Information << QString()
        << true << int(QMessageBox::Ok) << MsgAnswer::OK << int(QMessageBox::Information) << kProgramTitle
        << QStringList{"OK"};
    QTest::newRow("yes/no, question, own caption") << MsgButtons::YesNo << MsgIcon::Question << "確認" << false
        << int(QMessageBox::No) << MsgAnswer::No << int(QMessageBox::Question) << "確認" << QStringList{yes, no};
    QTest::newRow("yes/no/cancel, exclamation") << MsgButtons::YesNoCancel << MsgIcon::Exclamation << QString()
        << true << int(QMessageBox::Cancel) << MsgAnswer::Cancel << int(QMessageBox::Warning) << kProgramTitle
        << QStringList{yes, no, cancel};
    QTest::newRow("OK/cancel, no icon") << MsgButtons::OKCancel << MsgIcon::None << QString() << false
        << int(QMessageBox::Cancel) << MsgAnswer::Cancel << int(QMessageBox::NoIcon) << kProgramTitle
        << QStringList{"OK", cancel};
    QTest::newRow("retry/cancel, critical") << MsgButtons::RetryCancel << MsgIcon::Critical
        << "過去データ分析 for Kivo Vane - データベース最適化" << true << int(QMessageBox::Retry) << MsgAnswer::Retry
        << int(QMessageBox::Critical) << "過去データ分析 for Kivo Vane - データベース最適化"
        << QStringList{retry, cancel};
  }

  // The press is queued before msgBox is called, because msgBox blocks until the box closes. The
  // answerer's timer fires inside the box's own event loop and clicks from there.
  void messageBoxes() {
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgIcon, icon);
    QFETCH(QString, caption);
    QFETCH(bool, systemModal);
    QFETCH(int, press);
    QFETCH(MsgAnswer, answer);
    QFETCH(int, qtIcon);
    QFETCH(QString, title);
    QFETCH(QStringList, shownButtons);

    ModalAnswerer answerer;
    answerer.press(static_cast<QMessageBox::StandardButton>(press));
    // Contains <, &, > and a line break, which have to come through unchanged and not be taken as
    // markup or shortcut marks.
    const std::string text = "回収率 <= 80 & 勝率 > 10 の条件です。\n続けますか？";
    QCOMPARE(ui_->msgBox({text, buttons, icon, caption.toStdString(), systemModal}), answer);

    QCOMPARE(answerer.seen().size(), 1);
    const auto& seen = answerer.seen().at(0);
    QCOMPARE(seen.className, QString("QMessageBox"));
    QCOMPARE(seen.text, QString::fromStdString(text));
    QCOMPARE(seen.title, title);
    QCOMPARE(int(seen.icon), qtIcon);
    // The order in which a message box lists its buttons is not part of the test, so both lists
    // are sorted. Sorting works on copies: shownButtons keeps its order, and first() below still
    // names the default button.
    QStringList sortedShown = shownButtons, sortedSeen = seen.buttons;
    sortedShown.sort();
    sortedSeen.sort();
    QCOMPARE(sortedSeen, sortedShown);
    QCOMPARE(seen.defaultButton, shownButtons.first());
    // A system-modal request shows only as the stay-on-top flag; the modality is application-wide
    // in every row, with or without it.
    QCOMPARE(bool(seen.flags & Qt::WindowStaysOnTopHint), systemModal);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
  }

  // With Qt's default, AutoText, the <b> tag would be recognised and vanish into bold type. format
  // starts as AutoText, so the comparison also fails if the queued answer never runs.
  void messageTextIsPlainText() {
    ModalAnswerer answerer;
    Qt::TextFormat format = Qt::AutoText;
    answerer.answer([&](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      format = box->textFormat();
      box->button(QMessageBox::Ok)->click();
    });
    ui_->message("<b>太字ではない</b>");
    QCOMPARE(format, Qt::PlainText);
  }

  // Both answers are queued at the start and used in order: the first inputBox call is filled in
  // and accepted, the second is rejected. An empty caption again gives the program's title.
  void inputBoxGivesTheTextOrNothing() {
    ModalAnswerer answerer;
    QString shownDefault, shownLabel;
    // The default text has to be read before setTextValue overwrites it.
    answerer.answer([&](QWidget* dialog) {
      auto* input = qobject_cast<QInputDialog*>(dialog);
      shownDefault = input->textValue();
      shownLabel = input->labelText();
      input->setTextValue(QStringLiteral("東京マイル"));
      input->accept();
    });
    answerer.reject();
    QCOMPARE(ui_->inputBox("名称を入力してください", "", "新規"), std::optional<std::string>("東京マイル"));
    QCOMPARE(shownDefault, QString("新規"));
    QCOMPARE(shownLabel, QString("名称を入力してください"));
    QCOMPARE(answerer.seen().at(0).title, kProgramTitle);
    // Cancelling gives no value at all, neither an empty string nor the default "新規" that the box
    // was offering.
    QCOMPARE(ui_->inputBox("名称", "お気に入り", "新規"), std::nullopt);
    QCOMPARE(answerer.seen().at(1).title, QString("お気に入り"));
  }

  // The suite's filter alternates descriptions and patterns, separated by |, while Qt wants
  // "description (patterns)" entries joined by ;;. For example "条件ファイル|*.kvb;*.txt" becomes
  // "条件ファイル (*.kvb *.txt)": the semicolon turns into a space. A description that already shows its
  // pattern does not get it twice, and one with no pattern gets (*).
  void fileFiltersBecomeQtFilters_data() {
    QTest::addColumn<QString>("suite");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("descriptions that show their patterns")
        << "分析条件ファイル (*.kvb)|*.kvb|テキストファイル(*.txt)|*.txt"
        << "分析条件ファイル (*.kvb);;テキストファイル(*.txt)" << "kvb";
    QTest::newRow("a description without its pattern") << "分析結果ファイル|*.csv" << "分析結果ファイル (*.csv)"
                                                        << "csv";
    QTest::newRow("several patterns") << "条件ファイル|*.kvb;*.txt" << "条件ファイル (*.kvb *.txt)" << "kvb";
    QTest::newRow("a description without a pattern") << "すべてのファイル" << "すべてのファイル (*)" << "";
    QTest::newRow("no filter") << "" << "" << "";
  }

  void fileFiltersBecomeQtFilters() {
    QFETCH(QString, suite);
    QFETCH(QString, qt);
    QFETCH(QString, suffix);
    QCOMPARE(kv::gui::toQtFileFilter(suite.toStdString()), qt);
    // The suffix comes from the first filter, and from its first pattern when there are several:
    // (*.kvb *.txt) gives kvb, while (*) gives none. Splitting an empty string still yields one
    // empty entry, so first() is valid in the "no filter" row.
    QCOMPARE(kv::gui::defaultSuffixOf(qt.split(";;").first()), suffix);
  }

  void openDialogShowsTheFiltersAndGivesThePath() {
    QTemporaryDir dir;
    const QString file = dir.filePath("東京.kvb");
    // Creates an empty file, so that the path exists when the dialog checks it. The temporary
    // QFile closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    ModalAnswerer answerer;
    QStringList filters;
    QString shownDir;
    answerer.answer([&](QWidget* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      filters = files->nameFilters();
      shownDir = files->directory().absolutePath();
      files->selectFile(file);
      // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
      // compile, and being virtual it still runs QFileDialog's version.
      static_cast<QDialog*>(files)->accept();  // QFileDialog checks the name as its OK button does
    });
    const auto chosen = ui_->openFileName(
        {"条件ファイルを開く", "分析条件ファイル (*.kvb)|*.kvb|テキストファイル(*.txt)|*.txt", dir.path().toStdString(), ""});
    QCOMPARE(chosen, std::optional<std::string>(file.toStdString()));
    QCOMPARE(filters, QStringList({"分析条件ファイル (*.kvb)", "テキストファイル(*.txt)"}));
    QCOMPARE(shownDir, dir.path());
    QCOMPARE(answerer.seen().at(0).title, QString("条件ファイルを開く"));

    answerer.reject();
    QCOMPARE(ui_->openFileName({"", "", dir.path().toStdString(), ""}), std::nullopt);
  }

  // The name is picked without an extension, and the result gains .csv from the filter: "距離別"
  // comes back as "距離別.csv" in the same folder.
  void saveDialogAddsTheChosenTypesExtension() {
    QTemporaryDir dir;
    ModalAnswerer answerer;
    answerer.answer([&](QWidget* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      files->selectFile(dir.filePath("距離別"));
      static_cast<QDialog*>(files)->accept();  // QFileDialog checks the name as its OK button does
    });
    const auto chosen =
        ui_->saveFileName({"分析結果をCSVファイルに出力", "分析結果ファイル (*.csv)|*.csv", dir.path().toStdString(), ""});
    QCOMPARE(chosen, std::optional<std::string>(dir.filePath("距離別.csv").toStdString()));
  }

  // Tabs and CR LF pairs must survive as they are, since they separate the columns and rows of a
  // copied table.
  void clipboardHoldsTheText() {
    ui_->setClipboardText("馬名\t勝率\r\nキタノカゼ\t12.3\r\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("馬名\t勝率\r\nキタノカゼ\t12.3\r\n"));
  }

  // The clock goes 1000, 1005, 1019, 1020 ms. The calls at 1005 and 1019 are 5 and 19 ms after the
  // first run and are skipped; the one at 1020 reaches 20 ms and runs. pumpNow() runs at once at
  // 1020 too, and the call at 1039 is again 19 ms short of the limit. runs() counts the forced run
  // as well, hence 3.
  void eventsRunAtMostEveryTwentyMilliseconds() {
    using std::chrono::milliseconds;
    int runs = 0;
    fakeNow = EventPump::TimePoint{} + milliseconds(1000);
    EventPump pump(fakeClock, [&] { ++runs; });
    pump.pump();  // the first call runs them
    QCOMPARE(runs, 1);
    fakeNow += milliseconds(5);
    pump.pump();
    fakeNow += milliseconds(14);
    pump.pump();
    QCOMPARE(runs, 1);
    fakeNow += milliseconds(1);  // 20 ms since the last run
    pump.pump();
    QCOMPARE(runs, 2);
    pump.pumpNow();  // a window just shown does not wait
    QCOMPARE(runs, 3);
    fakeNow += milliseconds(19);
    pump.pump();
    QCOMPARE(runs, 3);
    QCOMPARE(pump.runs(), 3L);
  }

  void doEventsLetsPendingEventsRun() {
    bool ran = false;
    // A queued call is only posted, so ran stays false until something processes events. Here that
    // can only be doEvents().
    QMetaObject::invokeMethod(this, [&] { ran = true; }, Qt::QueuedConnection);
    ui_->doEvents();  // the first call of a pump always runs the events
    QVERIFY(ran);
  }

  void progressWindowShowsLabel2AndItsCancelButtonSetsTheFlag() {
    ui_->progressShow();
    QVERIFY(progress_->isVisible());
    ui_->progressLabel("データベースの最適化中です\n（/home/kv/KVAnalyze.mdb）");
    QCOMPARE(progress_->Label2()->text(), QString("データベースの最適化中です\n（/home/kv/KVAnalyze.mdb）"));
    QVERIFY(!ui_->progressCancelled());
    // QTest delivers the click before it returns, so the flag can be read straight afterwards
    // without running the event loop.
    QTest::mouseClick(progress_->cmdCan(), Qt::LeftButton);
    QVERIFY(ui_->progressCancelled());
    ui_->progressShow();  // each showing starts without a cancel
    QVERIFY(!ui_->progressCancelled());
    ui_->progressHide();
    QVERIFY(!progress_->isVisible());
  }

  // The first dialog is confirmed and the second cancelled. The starting name is a single blank,
  // which must appear in the field as it is. Widgets are found by object name, so renaming
  // txtUser, cmdOk or cmdCan in the dialog breaks this test.
  void baseSettingsDialogGivesTheNameOnOkOnly() {
    ModalAnswerer answerer;
    QString shownName, caption, label, ok, cancel;
    answerer.answer([&](QWidget* dialog) {
      caption = dialog->windowTitle();
      auto* txtUser = dialog->findChild<QLineEdit*>("txtUser");
      shownName = txtUser->text();
      label = dialog->findChild<QLabel*>()->text();
      ok = dialog->findChild<QPushButton*>("cmdOk")->text();
      cancel = dialog->findChild<QPushButton*>("cmdCan")->text();
      kv::gui::test::typeText(txtUser, QStringLiteral("山田"));  // replaces the name shown
      QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    });
    QCOMPARE(ui_->baseSettingsDialog(" "), std::optional<std::string>("山田"));
    QCOMPARE(shownName, QString(" "));
    QCOMPARE(caption, QString("基本設定"));
    QCOMPARE(label, QString("ユーザー名"));
    QCOMPARE(ok, QString("ＯＫ"));
    QCOMPARE(cancel, QString("キャンセル"));
    QCOMPARE(answerer.seen().at(0).objectName, QString("frmBaseSet"));

    // Types a different name before cancelling, to show that the edit is dropped and not returned.
    answerer.answer([](QWidget* dialog) {
      kv::gui::test::typeText(dialog->findChild<QLineEdit*>("txtUser"), QStringLiteral("鈴木"));
      QTest::mouseClick(dialog->findChild<QPushButton*>("cmdCan"), Qt::LeftButton);
    });
    QCOMPARE(ui_->baseSettingsDialog("山田"), std::nullopt);
    QCOMPARE(answerer.unexpected(), 0);
  }

  // The message must start with the program's name, mention xvfb-run and the given usage, and hold
  // no line break. requireDisplay() must return true and write nothing when a display is there.
  void withoutADisplayTheProgramSaysSoInOneLine() {
    const std::string line = kv::gui::noDisplayMessage("KVAnalyze", "KVAnalyze --run / --init");
    QVERIFY(line.find("xvfb-run KVAnalyze") != std::string::npos);
    QVERIFY(line.find("KVAnalyze --run / --init") != std::string::npos);
    QVERIFY(line.starts_with("KVAnalyze: "));
    QVERIFY(line.find('\n') == std::string::npos);
    std::ostringstream err;
    QVERIFY(kv::gui::requireDisplay("KVAnalyze", "KVAnalyze --run", err));  // offscreen is a display
    QCOMPARE(err.str(), std::string());
  }

 private:
  // Declared before ui_ so that, with members destroyed in reverse order, the window outlives the
  // QtUi that refers to it.
  std::unique_ptr<StartupWindow> progress_;
  std::unique_ptr<QtUi> ui_;
};

KV_GUI_TEST_MAIN(QtUiTest)
#include "qt_ui_test.moc"
