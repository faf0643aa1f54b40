#pragma once
// The search window frmSrch as a model: the rows of the item's query in the
// grid vaSpread1 (first column the names, second, when present, the codes;
// row 0 the field names), the selection as the rows' background colour (so
// it moves with its row when the grid is sorted), header sorting, the find of
// txtSrch and the "+"-joined results strSrchName / strSrchCode.
//
// UI thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/db/connection.h"
#include "common/grid/grid.h"

namespace kv::analyzer {

// Background of a selected row (red 128, green 255, blue 255; 0x00BBGGRR)
// and of an unselected one.
inline constexpr std::int32_t kSearchSelectedColor = 0xFFFF80;
inline constexpr std::int32_t kSearchUnselectedColor = 0xFFFFFF;
// The column whose "抹消" marks a name no longer registered.
inline constexpr const char* kRegisteredTitle = "登録";
inline constexpr const char* kStruckValue = "抹消";

class SearchWindowModel {
 public:
  Grid vaSpread1;

  // Fills the grid with every row of query on store. A query that cannot run
  // leaves the grid empty and gives the database's message (logged under
  // "cmdKen_Click"); nothing is thrown.
  std::optional<std::string> load(db::Connection& store, const std::string& query);

  // Activation: selects every row whose first column is one of the names
  // in strSrchName ("+", "＋" or CR between them; LF ignored).
  void activate(std::string_view strSrchName);

  bool isSelected(long row) const;
  void setSelected(long row, bool selected);
  void toggle(long row) { setSelected(row, !isSelected(row)); }
  void clearSelection();  // Command2

  // The 登録 column (0 without one), and whether a row's value there is 抹消.
  long registeredColumn() const;
  bool isStruck(long row) const;

  // Header click: sorts every row by the column, ascending; a second click
  // on the same column toggles the order. Returns the order used.
  SortOrder headerClick(long col);

  // Command1: the first row whose first column begins with text (0: none).
  long findRow(std::string_view text) const;

  // cmdOk: the first-column texts of the selected rows in row order joined
  // by "+", and their second-column texts when the grid has two columns.
  struct Result {
    std::string names;
    std::string codes;
  };
  Result result() const;

 private:
  long lastSortColumn_ = 0;
  SortOrder lastOrder_ = SortOrder::None;
};

}  // namespace kv::analyzer
