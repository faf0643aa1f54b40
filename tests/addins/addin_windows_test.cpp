// KVGraph and KVView on an app folder of generated races: the chart of a
// two-key analysis read back from its series, the analyzer's graph command
// line, messages for broken result files, and a running KVView following
// KVView.ini.

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <map>

#include "addins/graph/core/graph_command_line.h"
#include "addins/graph/core/graph_data.h"
#include "addins/graph/gui/graph_window.h"
#include "addins/view/core/race_viewer_model.h"
#include "addins/view/gui/race_viewer_window.h"
#include "analyzer/gui/program_launcher.h"
#include "common/catalog/catalog_reader.h"
#include "common/db/sql_literal.h"
#include "common/errors.h"
#include "common/process/race_viewer.h"
#include "common/store/addin_registration.h"
#include "common/text/cp932.h"
#include "tests/gui/support/gui_test_main.h"
#include "tests/support/app_folder.h"

namespace {

// Grouped by course and distance, 1200 m to 1600 m.
const char* const kTwoKeyConditions =
    "MODE, 0,,0\r\nJ000,0,0,0,0,1,1,0,0,0,0\r\nJ007,1200,1600\r\nK000,\r\nK002,開催場所,距離\r\nK003,\r\nK008,\r\n"
    "K005,場所距離\r\nK006,,0,0,,\r\nK007,テスト\r\n";

// The header and data fields of a result CSV, split plainly: the analyzer's
// key texts hold no commas and its numbers are bare.
struct PlainCsv {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  // Gives header.size() when the title is missing, so a caller can tell by comparing the result
  // with the size before it indexes a row.
  std::size_t column(const std::string& title) const {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), title) - header.begin());
  }
};

// The first line becomes the header and each later one a row. This works because every line gives
// at least one field, even an empty line, so the header is no longer empty after the first pass.
PlainCsv plainCsv(const std::string& path) {
  PlainCsv csv;
  for (const std::string& line : kv::readCp932Lines(path)) {
    std::vector<std::string> fields;
    // Takes one field per pass and ends after the one with no comma behind it, so n commas give n
    // + 1 fields and "a,,b" keeps its empty middle one. For "A",10 the comma is at 3: the first
    // field loses its quotes and becomes A, start moves to 4, and the second field is 10.
    for (std::size_t start = 0;;) {
      const std::size_t comma = line.find(',', start);
      std::string field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (field.size() >= 2 && field.front() == '"') field = field.substr(1, field.size() - 2);
      fields.push_back(field);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    (csv.header.empty() ? csv.header : csv.rows.emplace_back()) = fields;
  }
  return csv;
}

// Picks the chart's series by their runtime type and keeps the chart's order, so index 0 is the
// first one of that type. Scatter and line series are sibling classes in Qt Charts, so neither
// turns up in a search for the other.
template <typename Series>
QList<Series*> seriesOf(QChart* chart) {
  QList<Series*> found;
  for (QAbstractSeries* s : chart->series())
    if (auto* typed = qobject_cast<Series*>(s)) found << typed;
  return found;
}

}  // namespace

// The slots share one app folder, one store and one result CSV, all made in initTestCase. Qt Test
// runs the slots in the order they are declared, and a slot named with _data fills the table of
// rows for the slot of the same name.
class AddInWindowsTest : public QObject {
  Q_OBJECT

 private:
  // Must stay declared before folder_, which is constructed from it.
  kv::test::TempDir dir_;
  kv::test::AppFolder folder_{dir_};
  // Empty until initTestCase has finished its setup runs; from then on they last as long as the
  // test object.
  std::unique_ptr<kv::test::ScopedEnv> appEnv_, winEnv_;
  std::string csv_;

  std::string store() const { return folder_.app + "/KVAnalyze.mdb"; }

  // Returns the first field of every row as text, in the query's order. Each call opens the store
  // anew, so it reads what the separately run programs have written by then.
  std::vector<std::string> column(const std::string& sql) const {
    auto db = kv::db::Connection::open(store());
    std::vector<std::string> out;
    for (auto rs = db->openSnapshot(sql); !rs->eof(); rs->MoveNext()) out.push_back(kv::db::toText(rs->field(0)));
    return out;
  }

 private slots:
  // Qt Test calls this before the other slots and skips them if it fails. The steps build on each
  // other: the races are generated, the folder is laid out around them, --init prepares it, and
  // only then can --run analyze it.
  void initTestCase() {
    QVERIFY(kv::test::generateRaceData(KV_RACEGEN_BIN, folder_.data, "--years 1 --races-per-day 4 --seed 1"));
    folder_.layOut(KV_INIT_STORE_FILE);
    const auto init = folder_.run(KV_ANALYZE_BIN, "--init --user テスト");
    QVERIFY2(init.exitCode == 0, init.err.c_str());
    const std::string conditions = dir_.file("two_keys.kvb");
    // The source text is UTF-8, while the conditions file is written in code page 932.
    kv::writeFileBytes(conditions, kv::utf8ToCp932(kTwoKeyConditions));
    csv_ = dir_.file("result.csv");
    const auto run = folder_.run(KV_ANALYZE_BIN, "--run " + kv::test::shellQuoted(conditions) + " --csv " +
                                                     kv::test::shellQuoted(csv_));
    // Passing the program's error output as the message shows in the test log why a run failed.
    QVERIFY2(run.exitCode == 0, run.err.c_str());
    appEnv_ = std::make_unique<kv::test::ScopedEnv>("KV_APPDIR", folder_.app);
    winEnv_ = std::make_unique<kv::test::ScopedEnv>("KV_WINDIR", folder_.windir);
  }

  // Compares the chart with the CSV read by plainCsv, a second and simpler reader, so that an
  // error in readGraphData cannot hide by appearing on both sides.
  void theChartShowsEveryGroupAndRateOfTheCsv() {
    const PlainCsv csv = plainCsv(csv_);
    // With a single group, values placed in the wrong order would go unnoticed.
    QVERIFY(csv.rows.size() >= 2);
    kv::graph::gui::GraphWindow window(kv::graph::readGraphData(csv_), QStringLiteral("場所距離【開催場所、距離】"));
    // Turns every rate on first, so the five bar sets expected below do not depend on which ones a
    // new window shows.
    for (const auto& info : kv::graph::graphRates()) window.setRateShown(info.rate, true);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("場所距離【開催場所、距離】"));

    const auto bars = seriesOf<QBarSeries>(window.chart());
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars[0]->count(), 5);
    for (QBarSet* set : bars[0]->barSets()) {
      // A set's label is the CSV's column title, which ties each set to its column without relying
      // on the order of the sets.
      const std::size_t c = csv.column(set->label().toStdString());
      QVERIFY2(c < csv.header.size(), qPrintable(set->label()));
      QCOMPARE(static_cast<std::size_t>(set->count()), csv.rows.size());
      for (std::size_t r = 0; r < csv.rows.size(); ++r)
        QCOMPARE(set->at(static_cast<int>(r)), std::stod(csv.rows[r][c]));
    }
    auto* axis = qobject_cast<QBarCategoryAxis*>(window.chart()->axes(Qt::Horizontal).first());
    QCOMPARE(static_cast<std::size_t>(axis->count()), csv.rows.size());
    // A category joins the group's two key values, the first two CSV columns, with one blank.
    QCOMPARE(axis->at(0).toStdString(), csv.rows[0][0] + " " + csv.rows[0][1]);

    // The three hit rates' lower bounds, one marker per group.
    const auto markers = seriesOf<QScatterSeries>(window.chart());
    QCOMPARE(markers.size(), 3);
    QCOMPARE(markers[0]->name(), QStringLiteral("最低勝率"));
    const std::size_t bound = csv.column("最低勝率");
    for (std::size_t r = 0; r < csv.rows.size(); ++r)
      QCOMPARE(markers[0]->at(static_cast<int>(r)).y(), std::stod(csv.rows[r][bound]));
    const auto lines = seriesOf<QLineSeries>(window.chart());
    // Looks for a level line at 100, made of two points. any_of is used because the chart may hold
    // other line series, in any order.
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](QLineSeries* l) {
      return l->count() == 2 && l->at(0).y() == 100.0 && l->at(1).y() == 100.0;
    }));

    // Only the ticked rates are drawn.
    window.setRateShown(kv::graph::GraphRate::Win, false);
    window.setLowerBoundsShown(false);
    // The series are fetched from the chart again, not taken from bars, because the window may
    // have replaced them. Five rates less Win leaves four sets.
    QCOMPARE(seriesOf<QBarSeries>(window.chart())[0]->count(), 4);
    QCOMPARE(seriesOf<QScatterSeries>(window.chart()).size(), 0);

    const QString png = QString::fromStdString(dir_.file("chart.png"));
    const QString svg = QString::fromStdString(dir_.file("chart.svg"));
    QVERIFY(window.savePng(png));
    QVERIFY(window.saveSvg(svg));
    // QImage is null when the file cannot be decoded, so this proves a readable picture and not
    // just a written file.
    QVERIFY(!QImage(png).isNull());
    QVERIFY(kv::readFileBytes(svg.toStdString()).find("<svg") != std::string::npos);
  }

  // Follows the command from both ends: the real KVGraph registers itself, then a recording script
  // takes its place, and what the analyzer passed to the script goes through KVGraph's own command
  // line parser.
  void theGraphCommandStartsTheRegisteredKVGraphWithTheCsv() {
    // KVGraph registers itself where the analyzer looks it up.
    const auto registered = folder_.run(KV_GRAPH_BIN, "--register");
    QVERIFY2(registered.exitCode == 0, registered.err.c_str());
    // The path is compared in canonical form, without symbolic links, and as a whole list, so a
    // second row for the same ID would fail too.
    QCOMPARE(column("select パス from Sアドイン管理 where ソフトID='KVGraph'"),
             std::vector<std::string>{std::filesystem::canonical(KV_GRAPH_BIN).string()});

    // The analyzer's command, with a stand-in that writes down its arguments.
    const std::string recorder = dir_.file("graph_recorder.sh"), args = dir_.file("graph_args.txt");
    // The script writes one argument per line, so a title with blanks stays in one piece. It
    // writes to a .tmp file and renames it, so the wait below, which only looks for the file's
    // existence, cannot see a half-written one.
    kv::writeFileBytes(recorder, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + args + ".tmp' && mv '" + args + ".tmp' '" +
                                     args + "'\n");
    std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
    kv::analyzer::AnalyzerState state;
    state.catalog.strAppPath = folder_.app;
    state.dbMain = kv::db::Connection::open(store());
    kv::store::registerAddIn(*state.dbMain, {"KVGraph", "グラフ表示", recorder});
    QVERIFY(kv::analyzer::gui::isAddInRegistered(state, "KVGraph"));
    // This is the path the command is expected to hand over, as checked below.
    std::filesystem::copy_file(csv_, folder_.app + "/KVGraph.csv");
    // The blanks and full-width brackets show that the title arrives as one unchanged argument.
    const std::string title = "場所距離【開催場所、距離】 1200m から 1600m";
    QVERIFY(kv::analyzer::gui::subGraphStart(state, title));
    // The script runs as a process of its own, so its file turns up some time after subGraphStart
    // has returned.
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(args), 10000);

    std::string error;
    const auto line = kv::graph::parseGraphCommandLine(kv::test::linesOf(kv::readFileBytes(args)), error);
    QVERIFY2(line.has_value(), error.c_str());
    QCOMPARE(line->csvPath, folder_.app + "/KVGraph.csv");
    QCOMPARE(line->title, title);
    QCOMPARE(kv::graph::readGraphData(line->csvPath).groups.size(), plainCsv(csv_).rows.size());
  }

  void theTitleIsTheRestOfTheLineAfterT_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("as the analyzer passes it")
        << QStringList{"/F", "/a/KVGraph.csv", "/T", "東京 1600m【距離】"} << "/a/KVGraph.csv" << "東京 1600m【距離】";
    // Words are joined with one blank until the next switch, so /a and b/KVGraph.csv become "/a
    // b/KVGraph.csv". After /t nothing is a switch any more, and the later /F and x end up in the
    // title.
    QTest::newRow("split at blanks, lower case")
        << QStringList{"/f", "/a", "b/KVGraph.csv", "/t", "東京", "/F", "x"} << "/a b/KVGraph.csv" << "東京 /F x";
    // A missing /T is no error; the title is just empty.
    QTest::newRow("no title") << QStringList{"/F", "/a/KVGraph.csv"} << "/a/KVGraph.csv" << "";
  }
  void theTitleIsTheRestOfTheLineAfterT() {
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(QString, title);
    std::vector<std::string> words;
    for (const QString& a : args) words.push_back(a.toStdString());
    std::string error;
    const auto line = kv::graph::parseGraphCommandLine(words, error);
    QVERIFY2(line.has_value(), error.c_str());
    QCOMPARE(QString::fromStdString(line->csvPath), file);
    QCOMPARE(QString::fromStdString(line->title), title);
  }

  void aBrokenResultFileIsNamedWithItsLine_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QByteArray header = "開催場所,総件数,勝率,連対率,複勝率,単回収率,複回収率\r\n";
    QTest::newRow("unclosed quote") << header + "\"東京,10,1,2,3,4,5\r\n" << "引用符 \" が閉じていません ( 行 2)";
    QTest::newRow("too few fields") << header + "\"東京\",10,1,2,3,4\r\n"
                                    << "項目の数が見出しと違います（見出し 7 項目、この行 6 項目） ( 行 2)";
    QTest::newRow("rate not a number") << header + "\"東京\",10,1,2,3,4,5\r\n\"中山\",10,abc,2,3,4,5\r\n"
                                       << "「勝率」の値「abc」が数値ではありません ( 行 3)";
    QTest::newRow("no statistics") << QByteArray("開催場所,件数\r\n\"東京\",3\r\n")
                                   << "分析結果の列「総件数」がありません ( 行 1)";
    QTest::newRow("no keys") << QByteArray("総件数,勝率,連対率,複勝率,単回収率,複回収率\r\n10,1,2,3,4,5\r\n")
                             << "集計キーの列がありません（集計キーを指定して分析した結果が必要です） ( 行 1)";
    // With no line to point at, the message carries the path alone.
    QTest::newRow("empty") << QByteArray() << "CSVファイルが空です ()";
  }
  void aBrokenResultFileIsNamedWithItsLine() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    // Every data row writes the same file again, so nothing of the previous row is left in it.
    const std::string path = dir_.file("broken.csv");
    kv::writeFileBytes(path, kv::utf8ToCp932(content.toStdString()));
    // The message names the file where the "()" of the expected text is.
    const int open = static_cast<int>(message.indexOf(QStringLiteral(" (")));
    // Puts the path right after the opening parenthesis. In the message for the empty file " (" is
    // found at index 11, so the first 13 characters go before the path and the closing parenthesis
    // after it. The full-width parentheses in other messages do not match.
    const QString expected = message.left(open + 2) + QString::fromStdString(path) + message.mid(open + 2);
    try {
      kv::graph::readGraphData(path);
      QFAIL("no error");
    } catch (const kv::FileError& e) {
      QCOMPARE(QString::fromUtf8(e.what()), expected);
    }
  }

  // Takes one open window through four keys: a past race, another past race, a race of today and a
  // key without a race. The key file is changed in a different way each time it matters, by
  // writing in place and by replacement.
  void aRunningKVViewFollowsKVViewIni() {
    const auto registered = folder_.run(KV_VIEW_BIN, "--register");
    QVERIFY2(registered.exitCode == 0, registered.err.c_str());
    QCOMPARE(column("select パス from Sアドイン管理 where ソフトID='KVView'"),
             std::vector<std::string>{std::filesystem::canonical(KV_VIEW_BIN).string()});

    // Past races come from the D tables and today's from the T tables. Two past ones are needed,
    // because the first change has to lead to a different key.
    const auto past = column("select レースキー from D番組データ order by 年月日 desc, レースキー");
    const auto today = column("select レースキー from T番組データ order by レースキー");
    QVERIFY(past.size() >= 2 && !today.empty());
    kv::Catalog catalog;
    kv::subIniGetAll(catalog);
    // The key has to be in the file before the model's first refresh reads it.
    QVERIFY(kv::writeRaceViewerKey(folder_.app, past[0]));
    kv::view::RaceViewerModel model(kv::db::Connection::open(store()), catalog, folder_.app + "/KVView.ini");
    model.refresh();
    kv::view::gui::RaceViewerWindow window(model);
    window.showModel();
    window.show();
    // The widgets are found by object name, so renaming one in the window means changing it here
    // too.
    auto* runners = window.findChild<QTableWidget*>(QStringLiteral("grdUma"));
    auto* payouts = window.findChild<QTableWidget*>(QStringLiteral("grdHaraimodoshi"));
    auto* message = window.findChild<QLabel*>(QStringLiteral("lblMessage"));

    // Checks the window against the store for one race. The prefix, D or T, names the tables to
    // read and also decides whether the heading must be marked as today's.
    auto showsRace = [&](const std::string& key, const char* prefix) {
      const std::string where = std::string(" where レースキー=") + kv::sqlQuoted(key);
      QCOMPARE(model.raceKey(), key);
      QVERIFY(model.race().has_value());
      QCOMPARE(model.race()->heading.today, std::string(prefix) == "T");
      const auto names = column(std::string("select 馬名 from ") + prefix + "競走馬データ" + where + " order by 馬番");
      QCOMPARE(static_cast<std::size_t>(runners->rowCount()), names.size());
      // Rows follow 馬番, so the first name of the query belongs in row 0; column 2 holds the name.
      QCOMPARE(runners->item(0, 2)->text().toStdString(), names[0]);
      QCOMPARE(message->isVisible(), false);
      const auto win = column(std::string("select 単勝払戻１ from ") + prefix + "払戻情報データ" + where);
      // A race may have no win payout in the store, in which case the payout table is not checked.
      if (!win.empty() && !win[0].empty()) {
        QCOMPARE(payouts->item(0, 0)->text(), QStringLiteral("単勝"));
        // The table groups digits with commas and the store does not: "1,230円" is compared as
        // "1230円".
        QCOMPARE(payouts->item(0, 2)->text().remove(',').toStdString(), win[0] + "円");
      }
    };
    showsRace(past[0], "D");

    // The analyzer rewrites the file in place.
    QSignalSpy changed(&window, &kv::view::gui::RaceViewerWindow::raceChanged);
    QVERIFY(kv::writeRaceViewerKey(folder_.app, past[1]));
    // QTRY_COMPARE keeps the event loop running while it waits, which the window needs to notice
    // the change. A plain comparison would run too early.
    QTRY_COMPARE_WITH_TIMEOUT(model.raceKey(), past[1], 10000);
    showsRace(past[1], "D");

    // Another program replaces the file with a new one: today's card.
    const std::string replacement = folder_.app + "/KVView.ini.new";
    kv::writeFileBytes(replacement, "[KVView]\r\nRACE_KEY=" + today[0] + "\r\n");
    // The new file lies in the same folder, so the rename swaps it in as a whole. The name then
    // belongs to a different file, which a watch held on the old one alone would miss.
    std::filesystem::rename(replacement, folder_.app + "/KVView.ini");
    QTRY_COMPARE_WITH_TIMEOUT(model.raceKey(), today[0], 10000);
    showsRace(today[0], "T");

    // A key no table holds: a message, no runners, still running.
    QVERIFY(kv::writeRaceViewerKey(folder_.app, "99999999"));
    // The model takes over the key even though no race has it, so the wait can end on the key as
    // before.
    QTRY_COMPARE_WITH_TIMEOUT(model.raceKey(), std::string("99999999"), 10000);
    QCOMPARE(runners->rowCount(), 0);
    QCOMPARE(message->text(),
             QStringLiteral("レースキー「99999999」のレースは本日のデータにも過去のデータにもありません。"));
    // The spy was set up after the first race was shown, which leaves three changes to count. More
    // are allowed, since one write can be noticed more than once.
    QVERIFY(changed.count() >= 3);
  }
};

// The .moc file has to be included below because the Q_OBJECT class is defined in this source file
// and not in a header.
KV_GUI_TEST_MAIN(AddInWindowsTest)
#include "addin_windows_test.moc"
