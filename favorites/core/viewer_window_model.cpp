/*
 * Holds the state of the viewer's window and carries out its events. The controls are turned into
 * filters, which drive both the display query behind the grid and texts and, in a partial update,
 * the generator. Regeneration follows a fixed course: generate sets the busy flag and shows the
 * progress window, the command refreshes the controls or grid, and only then hides the window and
 * clears the flag. Handlers that test the flag ignore clicks arriving meanwhile. Most routines
 * catch their exceptions and log them under a procedure name, so an error does not reach the
 * window.
 */
#include "favorites/core/viewer_window_model.h"

#include <ctime>

#include "common/db/sql_literal.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/process/detached_start.h"
#include "common/process/race_viewer.h"
#include "common/process/running_processes.h"
#include "favorites/core/display_settings.h"
#include "favorites/core/viewer_generator.h"
#include "favorites/core/viewer_startup.h"

namespace kv::favorites {
namespace {

constexpr const char* kGenerating = "本日のお気に入り一覧作成中です";
constexpr const char* kNothingWritten = "本日のお気に入りは１件もありません";
// Grid columns count from 1. The first two carry the race key and the row colour and are given
// width 0; shown item i stands in column 3 + i, so the first is in column 3.
constexpr long kRaceKeyColumn = 1;
constexpr long kColorColumn = 2;
constexpr long kFirstItemColumn = 3;

std::string todayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Ten characters of "yyyy/mm/dd" and the closing zero.
  char text[11];
  std::strftime(text, sizeof text, "%Y/%m/%d", &local);
  return text;
}

void logError(const std::exception& e, const char* procedure) { errorLogger().error(errorInfoOf(e), procedure); }

// Null values are skipped, so a box never offers them. Errors are left to the caller, which
// decides what the box shows then.
std::vector<std::string> firstColumn(db::Connection& store, const std::string& sql) {
  std::vector<std::string> values;
  for (auto rs = store.openSnapshot(sql); !rs->eof(); rs->MoveNext())
    if (!db::isNull(rs->field(0))) values.push_back(db::toText(rs->field(0)));
  return values;
}

// Selects "全て" as well as listing it first, so a freshly filled box filters nothing.
ComboBox allAnd(std::vector<std::string> values) {
  ComboBox box{{kAll}, kAll};
  box.items.insert(box.items.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
  return box;
}

}  // namespace

// The tags are what the race filter uses: option 9 has caption "9R" and tag "09", option 12 has
// "12R" and "12". Course options 1 to 3 get their values later, in selectCourseOptions.
ViewerWindowModel::ViewerWindowModel(ViewerSession& session, Ui& ui) : session_(session), ui_(ui) {
  optBa[0] = {kAll, "0", true};
  optRace[0] = {kAll, "0", true};
  for (int n = 1; n < kRaceOptions; ++n) {
    const std::string number = std::to_string(n);
    optRace[static_cast<std::size_t>(n)] = {number + "R", (n < 10 ? "0" : "") + number, true};
  }
  MonthView1 = todayText();
}

// ---- Routines ----------------------------------------------------------------

void ViewerWindowModel::subOptSet() {
  try {
    // Caught below, so without a store the controls keep their contents and the log gets an entry.
    if (!session_.store) throw KvError(err::kDbFileNotFound, "ストアが開かれていません");
    db::Connection& store = *session_.store;
    const std::string& raceKey = session_.settings.raceKey;
    cboYmd = {};
    const std::string datesSql =
        raceKey.empty() ? "select 年月日 from T本日のお気に入り group by 年月日 order by 年月日 desc"
                        : "select 年月日 from T本日のお気に入り  WHERE レースキー=" + sqlQuoted(raceKey) +
                              " group by 年月日 order by 年月日 desc";
    for (const std::string& date : firstColumn(store, datesSql)) cboYmd.items.push_back(boxDate(date));
    // The query sorts descending, so the front item is the newest date. With no dates the box
    // stays empty.
    if (!cboYmd.items.empty()) cboYmd.text = cboYmd.items.front();

    selectCourseOptions(store);

    const std::string& raceNumber = session_.settings.raceKeyRaceNumber;
    if (!raceNumber.empty()) {
      // "07" selects option 7. Text that is no number gives 0, and that or a number above 12
      // neither changes the selection nor locks the frame.
      const int index = std::atoi(raceNumber.c_str());
      if (index > 0 && index < kRaceOptions) {
        optRaceIndex = index;
        fraRaceEnabled = false;
      }
    }

    // Must come before fillNameBox, which reads the chosen group. As "全て" is chosen here, the name
    // box also ends up with "全て" alone.
    cboGroup = allAnd(firstColumn(store, "select グループ名 from T本日のお気に入り group by グループ名 order by グループ名"));
    fillNameBox();
    // Authors come from お気に入り, not from today's list, so an author without a row in the list can
    // be offered.
    cboUser = allAnd(firstColumn(store, "select 作者名 from お気に入り group by 作者名 order by 作者名"));
  } catch (const std::exception& e) {
    logError(e, "subOptSet");
  }
}

void ViewerWindowModel::selectCourseOptions(db::Connection& store) {
  // Each option keeps both forms of the course: the caption filters the display query, while the
  // tag, the first two characters of the race key, filters the generator.
  auto courses = store.openSnapshot(
      "select 開催場所,mid(レースキー,1,2) AS BA from T本日のお気に入り group by 開催場所,mid(レースキー,1,2) order by "
      "開催場所");
  int filled = 0;
  // Fills at most three options, as option 0 is "全て". The frame is locked only when the race key's
  // course is among them.
  for (; !courses->eof() && filled < kCourseOptions - 1; courses->MoveNext()) {
    const int index = ++filled;
    OptionButton& option = optBa[static_cast<std::size_t>(index)];
    option = {courses->text("開催場所"), courses->text("BA"), true};
    if (!session_.settings.raceKey.empty() && option.caption == session_.settings.raceKeyCourseName) {
      optBaIndex = index;
      fraBaEnabled = false;
    }
  }
  // With two courses, option 3 is hidden here; a later call with three courses makes it visible
  // again.
  for (int index = filled + 1; index < kCourseOptions; ++index) optBa[static_cast<std::size_t>(index)].visible = false;
  // A chosen option that is hidden now would filter by a course nobody sees.
  if (!optBa[static_cast<std::size_t>(optBaIndex)].visible) optBaIndex = 0;
}

void ViewerWindowModel::fillNameBox() {
  try {
    const std::string group = cboGroup.filter();
    // Without a chosen group the box holds "全て" only, so a name always belongs to a chosen group.
    if (group.empty() || !session_.store) {
      cboName = allAnd({});
      return;
    }
    cboName = allAnd(firstColumn(*session_.store, "select 名称 from T本日のお気に入り where グループ名=" +
                                                      sqlQuoted(group) + " group by 名称 order by 名称"));
  } catch (const std::exception& e) {
    cboName = allAnd({});
    logError(e, "cboGroup_Click");
  }
}

// An empty member means no filter. The course goes by caption and the race by tag, and index 0 of
// either leaves its member empty.
DisplayFilters ViewerWindowModel::displayFilters() const {
  DisplayFilters filters;
  filters.date = cboYmd.text;
  if (optBaIndex > 0) filters.course = optBa[static_cast<std::size_t>(optBaIndex)].caption;
  if (optRaceIndex > 0) filters.race = optRace[static_cast<std::size_t>(optRaceIndex)].tag;
  filters.group = cboGroup.filter();
  filters.name = cboName.filter();
  filters.author = cboUser.filter();
  return filters;
}

// Unlike subHyouji this lets errors through, so that outputOrMessage can show them to the user.
DisplayQuery ViewerWindowModel::displayQuery() {
  if (!session_.store) throw KvError(err::kDbFileNotFound, "ストアが開かれていません");
  if (!columns_) columns_ = DisplayColumns::read(*session_.store);
  return buildDisplayQuery(displayFilters(), readShownItems(*session_.store), *columns_);
}

void ViewerWindowModel::subHyouji() {
  try {
    if (!session_.store) throw KvError(err::kDbFileNotFound, "ストアが開かれていません");
    db::Connection& store = *session_.store;
    // Hidden and emptied before the query, so rows of the former filters do not remain when it
    // fails. Both the normal path and the handler make the grid visible again.
    vaSpread1.setVisible(false);
    vaSpread1.setRowCount(0);
    const std::vector<DisplayItem> shown = readShownItems(store);
    shownItemCount_ = shown.size();
    if (!columns_) columns_ = DisplayColumns::read(store);
    auto rows = store.openSnapshot(buildDisplayQuery(displayFilters(), shown, *columns_).text());
    fillGrid(vaSpread1, *rows);
    rows.reset();  // the store is not held while the window waits

    // Width 0 keeps the columns out of sight while their cells stay readable: painting needs the
    // colour column and the double click the race key.
    vaSpread1.setColumnWidth(kRaceKeyColumn, 0);
    vaSpread1.setColumnWidth(kColorColumn, 0);
    // One entry more than there are columns, because the index is the column number counted from
    // 1.
    columnColors.assign(static_cast<std::size_t>(vaSpread1.columnCount()) + 1, ColumnColor{});
    nameColumn = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const long col = kFirstItemColumn + static_cast<long>(i);
      if (col > vaSpread1.columnCount()) break;
      // A negative stored size is taken as 0.
      vaSpread1.setColumnWidth(col, std::max(0.0, shown[i].size));
      // The name column keeps a default entry in columnColors, since paintGrid is given its number
      // separately.
      if (isNameItem(shown[i].item)) {
        nameColumn = col;
      } else {
        columnColors[static_cast<std::size_t>(col)] = columnColorFor(shown[i].item, colors);
      }
    }
    vaSpread1.setVisible(true);
    // Lets the window handle events before the painting. During a regeneration the busy flag is
    // still set here, so filter clicks handled now are dropped.
    ui_.doEvents();
    paintGrid(vaSpread1, kColorColumn, nameColumn, columnColors);
  } catch (const std::exception& e) {
    vaSpread1.setVisible(true);
    logError(e, "subHyouji");
  }
}

// ---- Filter clicks -------------------------------------------------------------

void ViewerWindowModel::boxClick(ComboBox& box, const std::string& chosen) {
  if (isBusy()) return;
  box.text = chosen;
  // The new group must already be in box.text, as fillNameBox reads it. Refilling sets the name
  // back to "全て", so a name of the former group does not empty the grid.
  if (&box == &cboGroup) fillNameBox();
  subHyouji();
}

void ViewerWindowModel::cboYmd_Click(const std::string& chosen) { boxClick(cboYmd, chosen); }

void ViewerWindowModel::cboGroup_Click(const std::string& chosen) { boxClick(cboGroup, chosen); }

void ViewerWindowModel::cboName_Click(const std::string& chosen) { boxClick(cboName, chosen); }

void ViewerWindowModel::cboUser_Click(const std::string& chosen) { boxClick(cboUser, chosen); }

void ViewerWindowModel::optBa_Click(int index) {
  // A locked frame refuses the click too, which keeps the selection on the race key's course.
  if (isBusy() || !fraBaEnabled || index < 0 || index >= kCourseOptions) return;
  optBaIndex = index;
  subHyouji();
}

void ViewerWindowModel::optRace_Click(int index) {
  if (isBusy() || !fraRaceEnabled || index < 0 || index >= kRaceOptions) return;
  optRaceIndex = index;
  subHyouji();
}

// ---- Regeneration ------------------------------------------------------------

bool ViewerWindowModel::generate(const std::string& status, const ViewerFilters& filters) {
  // Busy before the progress window lets the first events run.
  setBusy(true);
  ui_.progressLabel(status);
  ui_.progressShow();
  session_.settings.cboYmd = cboYmd.text;  // the chosen day of past-date mode
  // The progress window and the busy flag are left on for the caller, which must end both after
  // its refresh. Callers that use the result take false to mean that nothing was written.
  return funFavoCreate(session_, ui_, filters);
}

void ViewerWindowModel::mnuUpdateAll_Click() {
  if (isBusy()) return;
  // Copies, because subOptSet refills the boxes and chooses their defaults.
  const ComboBox date = cboYmd, group = cboGroup, name = cboName, user = cboUser;
  const int course = optBaIndex, race = optRaceIndex;

  if (!generate(kGenerating, {})) showMessage(kNothingWritten);
  subOptSet();
  // The filters shown before stay, even one whose value is gone now.
  cboYmd.text = date.text;
  // The course is restored by its index, and only if that option is still visible; otherwise the
  // selection made by subOptSet stands.
  if (optBa[static_cast<std::size_t>(course)].visible) optBaIndex = course;
  optRaceIndex = race;
  cboGroup.text = group.text;
  // Has to run between the group and the name: it needs the restored group and sets the name to
  // "全て", which the next line then replaces.
  fillNameBox();
  cboName.text = name.text;
  cboUser.text = user.text;
  subHyouji();
  ui_.progressHide();
  setBusy(false);
}

void ViewerWindowModel::mnuUpdatePart_Click() {
  if (isBusy()) return;
  ViewerFilters filters;
  filters.date = eightDigitDate(cboYmd.text);
  // The generator is given the course's tag, where the display query takes the caption.
  if (optBaIndex > 0) filters.course = optBa[static_cast<std::size_t>(optBaIndex)].tag;
  if (optRaceIndex > 0) filters.race = optRace[static_cast<std::size_t>(optRaceIndex)].tag;
  filters.group = cboGroup.filter();
  filters.name = cboName.filter();
  filters.author = cboUser.filter();
  // The result is not used and the boxes are not refilled, so the filters stay as they are and the
  // refreshed grid shows the outcome.
  generate(kGenerating, filters);
  subHyouji();
  ui_.progressHide();
  setBusy(false);
}

void ViewerWindowModel::MonthView1_DateClick(const std::string& date) {
  if (isBusy()) return;
  MonthView1Visible = false;
  MonthView1 = date;
  // This model does not set the mode back after the run.
  session_.settings.dateMode = DateMode::PastDate;
  // Set before the run because generate passes the box's text on as the chosen day. subOptSet
  // afterwards selects the newest date in the list, which may be another one.
  cboYmd.text = date;
  if (!generate(date + "分のお気に入り一覧作成中です", {})) showMessage(date + "の本日のお気に入りは１件もありません");
  subOptSet();
  subHyouji();
  ui_.progressHide();
  setBusy(false);
}

// ---- Outputs -----------------------------------------------------------------

std::optional<OutputText> ViewerWindowModel::outputOrMessage(ViewerOutput output) {
  // An empty result means the user has already been shown a message, so callers just stop.
  try {
    OutputText text = makeViewerOutput(*session_.store, displayQuery(), output);
    if (text.ok()) return text;
    showMessage(text.problem, MsgIcon::Exclamation);
  } catch (const std::exception& e) {
    logError(e, viewerOutputTitle(output));
    showMessage(std::string(viewerOutputTitle(output)) + "できませんでした。" + e.what(), MsgIcon::Exclamation);
  }
  return std::nullopt;
}

void ViewerWindowModel::copyOutput(ViewerOutput output) {
  if (isBusy()) return;
  if (const auto text = outputOrMessage(output)) ui_.setClipboardText(text->text);
}

void ViewerWindowModel::saveTextFile(ViewerOutput output) {
  if (isBusy()) return;  // no dialog in the middle of a run
  // Made before the dialog opens, so a problem is reported before the user has chosen a file name.
  const auto text = outputOrMessage(output);
  if (!text) return;
  const std::optional<std::string> path = ui_.saveFileName({viewerOutputTitle(output), "テキストファイル (*.txt)|*.txt"});
  if (!path) return;
  try {
    writeViewerOutputFile(*path, text->text);
  } catch (const std::exception& e) {
    logError(e, viewerOutputTitle(output));
    showMessage(e.what(), MsgIcon::Exclamation);
  }
}

void ViewerWindowModel::mnucopy_Click() { ui_.setClipboardText(vaSpread1.selectionText()); }

// ---- Grid events -----------------------------------------------------------------

void ViewerWindowModel::vaSpread1_HeaderClick(long col) {
  try {
    if (col < 1 || col > vaSpread1.columnCount() || vaSpread1.rowCount() == 0) return;
    // The first click on a column sorts ascending, the second descending, the third ascending
    // again. Clicks on an empty grid leave this state alone.
    if (col == sortColumn) {
      sortOrder = sortOrder == 1 ? 2 : 1;
    } else {
      sortColumn = col;
      sortOrder = 1;
    }
    const RowSortKey key{col, sortOrder == 1 ? SortOrder::Ascending : SortOrder::Descending};
    // The range covers all columns, including the two of width 0, so each row keeps its own race
    // key and colour when it moves.
    vaSpread1.sortRows({1, 1, vaSpread1.columnCount(), vaSpread1.rowCount()}, std::span(&key, 1));
  } catch (const std::exception& e) {
    logError(e, "vaSpread1_Click");
  }
}

void ViewerWindowModel::vaSpread1_ColWidthChange(long col) {
  try {
    if (col < 1 || col > vaSpread1.columnCount() || !session_.store) return;
    const double width = vaSpread1.columnWidth(col);
    // The column's title serves as the item name in the settings. A width of 0 is not saved.
    if (width > 0) saveItemWidth(*session_.store, vaSpread1.title(col), width);
  } catch (const std::exception& e) {
    logError(e, "vaSpread1_ColWidthChange");
  }
}

void ViewerWindowModel::vaSpread1_DblClick(long row) {
  if (row < 1 || row > vaSpread1.rowCount()) return;
  const std::string& appPath = session_.catalog.strAppPath;
  // The key is written before the check for a running KVView, so it is handed over in both cases;
  // the program is started only when it is not running yet.
  if (!writeRaceViewerKey(appPath, vaSpread1.text(kRaceKeyColumn, row))) {
    errorLogger().error(ErrorInfo{err::kPathAccess, "KVView.ini に書き込めません (" + appPath + ")"}, "vaSpread1_DblClick");
    return;
  }
  if (isRaceViewerRunning(runningProcessNames())) return;
  const std::string program = raceViewerProgram(appPath);
  // Already filled in for the case that no program path is found, when startDetached is not
  // called.
  std::string error = "KVView が見つかりません (" + appPath + ")";
  if (program.empty() || !startDetached(program, {}, appPath, error))
    errorLogger().error(ErrorInfo{err::kFileNotFound, error}, "vaSpread1_DblClick");
}

void ViewerWindowModel::showMessage(const std::string& text, MsgIcon icon) { ui_.message(text, icon, kViewerTitle); }

}  // namespace kv::favorites
