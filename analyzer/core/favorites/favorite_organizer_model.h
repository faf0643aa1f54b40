#pragma once
// The organizer window frmFavoSeiri ("お気に入りの整理（ダイレクト編集）")
// without its widgets: the grid of all favorites with their statistics,
// filtered by group and author, sorted by a clicked column, coloured by the
// favorite's colour and the rate thresholds, and the statements behind its
// in-place edits, delete, group change and colour change. Every change goes
// to the store at once and is followed by a refresh (subHyouji).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "common/db/connection.h"
#include "common/grid/grid.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

inline constexpr const char* kOrganizerAll = "全て";

class FavoriteOrganizerModel {
 public:
  static constexpr const char* kCaption = "お気に入りの整理（ダイレクト編集）";
  static constexpr long kColumnCount = 33;
  static constexpr long kNameColumn = 3;
  static constexpr long kColorColumn = 33;

  std::vector<std::string> cboGroupList;  // "全て", then every group
  std::vector<std::string> cboSakuList;   // "全て", then every author ("" for a Null author)
  std::string cboGroup = kOrganizerAll;
  std::string cboSaku = kOrganizerAll;
  std::string sortText = "グループ名";     // a column name, optionally followed by " DESC"
  long lastSortColumn = 0;
  int sortOrder = 0;                        // 1 ascending, 2 descending
  Grid vaSpread1;                           // row 0: column names; one row per favorite

  // Load: the two filter lists, sort by group, then subHyouji.
  void Form_Load(db::Connection& store, const ColorSettings& colors);
  // The " WHERE …" filter text of the chosen group and author (quoted as data).
  std::string filterText() const;
  // The 33-column query with the filter and the sort.
  std::string queryText() const;
  // Rebuilds the grid from the query: widths, locked count and rate columns,
  // colours.
  void subHyouji(db::Connection& store, const ColorSettings& colors);

  // A click on the header at column c >= 2: sort by it, toggling the order
  // on repeated clicks.
  void headerClick(long column, db::Connection& store, const ColorSettings& colors);
  void groupChanged(const std::string& group, db::Connection& store, const ColorSettings& colors);
  void authorChanged(const std::string& author, db::Connection& store, const ColorSettings& colors);

  // An in-place edit of an unlocked cell, written to that favorite's column.
  // False (nothing written) for a locked column or a row outside the grid.
  bool editCell(long column, long row, const std::string& text, db::Connection& store, const ColorSettings& colors);
  // Why an in-place edit cannot be written (the message to show), or "" when
  // it can: a blank name or group, a name, group or author the files cannot
  // hold (favoriteTextProblem), or the name of another favorite.
  std::string editRefusal(long column, long row, const std::string& text, db::Connection& store) const;

  // The pop-up menu on the rows firstRow … lastRow of the selection. Each
  // keeps the grid's first visible row. delete asks first; group change asks
  // for the new name (nothing on cancel or empty text; a group the files
  // cannot hold is refused with favoriteTextProblem's message); colour change writes
  // the chosen colour (white when the colour dialog was cancelled).
  void copyRows(const CellBlock& block, Ui& ui) const { ui.setClipboardText(vaSpread1.blockText(block)); }
  void deleteRows(long firstRow, long lastRow, db::Connection& store, const ColorSettings& colors, Ui& ui);
  void changeGroup(long firstRow, long lastRow, db::Connection& store, const ColorSettings& colors, Ui& ui);
  void changeColor(long firstRow, long lastRow, std::optional<std::int32_t> chosen, db::Connection& store,
                   const ColorSettings& colors);

  // A click on a data row: the favorite's 条件, コメント and 作者名 (Null as
  // empty) for the condition-display window; nothing when the row is gone.
  struct StoredConditions {
    std::string conditions, comment, author;
  };
  std::optional<StoredConditions> conditionsOfRow(long row, db::Connection& store) const;

 private:
  std::vector<std::string> namesOf(long firstRow, long lastRow) const;
  void refreshKeepingTop(db::Connection& store, const ColorSettings& colors);
  void colourRow(long row, const ColorSettings& colors);
};

}  // namespace kv::analyzer
