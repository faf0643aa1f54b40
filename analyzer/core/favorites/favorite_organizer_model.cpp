#include "analyzer/core/favorites/favorite_organizer_model.h"

#include <algorithm>
#include <cstdlib>

#include "analyzer/core/favorites/favorite_text_rules.h"
#include "analyzer/core/favorites/favorite_tree_model.h"
#include "common/db/sql_literal.h"
#include "common/errors.h"

namespace kv::analyzer {
namespace {

constexpr const char* kSelectColumns =
    "SELECT 表示,グループ名,名称,総件数,[１着件数],[２着件数],[３着件数],着外件数,勝率,連対率,複勝率,単回収率,"
    "複回収率,単平均配当,単最高配当,複平均配当,複最高配当,最高配当抜き単回収率,最高配当抜き複回収率,レース件数,"
    "レース勝率,レース連対率,レース複勝率,平均頭数,最低勝率,最低連対率,最低複勝率,戻り均等単回収率,"
    "戻り均等最低単回収率,コメント,登録日時,作者名,色 FROM お気に入り";
constexpr const char* kDeleteQuestion = "選択されている（黒く反転）お気に入りを全て削除します。よろしいですか？";
constexpr const char* kGroupPrompt =
    "選択されている（黒く反転）お気に入りのグループ名を全て変更します。変更後のグループ名を入力して下さい";
constexpr std::int32_t kWhite = 0xFFFFFF;

constexpr long kGroupColumn = 2;
constexpr long kAuthorColumn = 32;

bool isLockedColumn(long column) { return column >= 4 && column <= 13; }
bool isRateColumn(long column) { return column >= 9 && column <= 13; }

std::vector<std::string> distinctValues(db::Connection& store, const std::string& column) {
  std::vector<std::string> values{kOrganizerAll};
  auto rows = store.openSnapshot("select " + column + " from お気に入り group by " + column + " order by " + column);
  for (; !rows->eof(); rows->MoveNext()) values.push_back(rows->text(column));
  return values;
}

}  // namespace

void FavoriteOrganizerModel::Form_Load(db::Connection& store, const ColorSettings& colors) {
  cboGroupList = distinctValues(store, "グループ名");
  cboSakuList = distinctValues(store, "作者名");
  cboGroup = kOrganizerAll;
  cboSaku = kOrganizerAll;
  sortText = "グループ名";
  subHyouji(store, colors);
}

std::string FavoriteOrganizerModel::filterText() const {
  std::string filter;
  if (cboGroup != kOrganizerAll) filter = " WHERE グループ名 =" + sqlQuoted(cboGroup);
  if (cboSaku != kOrganizerAll) {
    filter += filter.empty() ? " WHERE " : " AND ";
    filter += cboSaku.empty() ? std::string("作者名 is null") : "作者名 =" + sqlQuoted(cboSaku);
  }
  return filter;
}

std::string FavoriteOrganizerModel::queryText() const {
  return std::string(kSelectColumns) + filterText() + " ORDER BY " + sortText;
}

void FavoriteOrganizerModel::subHyouji(db::Connection& store, const ColorSettings& colors) {
  Grid& grid = vaSpread1;
  grid.setVisible(false);
  grid.setRowCount(0);
  grid.setColumnCount(kColumnCount);
  auto rows = store.openSnapshot(queryText());
  for (int i = 0; i < rows->fieldCount() && i < kColumnCount; ++i) grid.setTitle(i + 1, rows->fieldName(i));
  for (; !rows->eof(); rows->MoveNext()) {
    const long row = grid.appendRow();
    for (long column = 1; column <= kColumnCount; ++column) {
      const db::Value& value = rows->field(static_cast<int>(column - 1));
      if (db::isNull(value)) continue;
      const auto number = db::toNumber(value);
      if (column == 1)
        grid.setText(column, row, number && *number != 0 ? "True" : "False");
      else if (number && isRateColumn(column))
        grid.setNumber(column, row, *number, 1);
      else if (number && isLockedColumn(column))
        grid.setInteger(column, row, *number);
      else
        grid.setText(column, row, db::toText(value));
    }
  }
  grid.setColumnWidth(1, 3);
  grid.setColumnWidth(2, 12);
  grid.setColumnWidth(3, 12);
  for (long column = 4; column <= 13; ++column) {
    grid.setColumnWidth(column, 5);
    grid.setColumnLocked(column, true);
  }
  grid.setColumnWidth(14, 20);
  grid.setColumnWidth(kColorColumn, 0);
  grid.setVisible(true);
  for (long row = 1; row <= grid.rowCount(); ++row) colourRow(row, colors);
}

void FavoriteOrganizerModel::colourRow(long row, const ColorSettings& colors) {
  Grid& grid = vaSpread1;
  // A negative 色 is a system colour (the "no colour" window background of
  // favorites added without one): the cell keeps the grid's own background.
  if (const auto color = grid.number(kColorColumn, row); color && *color > 0)
    grid.setBackColor(kNameColumn, row, static_cast<std::int32_t>(static_cast<std::int64_t>(*color)));
  struct Rule {
    std::vector<long> columns;
    std::int32_t threshold, color;
  };
  const Rule rules[] = {{{9, 21, 25}, colors.勝率値, colors.勝率色},
                        {{10, 22, 26}, colors.連対率値, colors.連対率色},
                        {{11, 23, 27}, colors.複勝率値, colors.複勝率色},
                        {{12, 13, 18, 19, 28, 29}, colors.回収率値, colors.回収率色}};
  for (const Rule& rule : rules)
    for (long column : rule.columns)
      if (grid.number(column, row).value_or(0.0) > rule.threshold) grid.setBackColor(column, row, rule.color);
}

void FavoriteOrganizerModel::headerClick(long column, db::Connection& store, const ColorSettings& colors) {
  if (column < 2 || column > vaSpread1.columnCount()) return;
  sortOrder = (lastSortColumn == column && sortOrder == 1) ? 2 : 1;
  lastSortColumn = column;
  sortText = sqlName(vaSpread1.title(column)) + (sortOrder == 2 ? " DESC" : "");
  subHyouji(store, colors);
}

void FavoriteOrganizerModel::groupChanged(const std::string& group, db::Connection& store,
                                          const ColorSettings& colors) {
  cboGroup = group;
  sortText = "グループ名";
  subHyouji(store, colors);
}

void FavoriteOrganizerModel::authorChanged(const std::string& author, db::Connection& store,
                                           const ColorSettings& colors) {
  cboSaku = author;
  subHyouji(store, colors);
}

std::vector<std::string> FavoriteOrganizerModel::namesOf(long firstRow, long lastRow) const {
  std::vector<std::string> names;
  for (long row = std::max(1L, firstRow); row <= std::min(lastRow, vaSpread1.rowCount()); ++row)
    names.push_back(vaSpread1.text(kNameColumn, row));
  return names;
}

void FavoriteOrganizerModel::refreshKeepingTop(db::Connection& store, const ColorSettings& colors) {
  const long top = vaSpread1.topRow();
  subHyouji(store, colors);
  vaSpread1.setTopRow(top);
}

bool FavoriteOrganizerModel::editCell(long column, long row, const std::string& text, db::Connection& store,
                                      const ColorSettings& colors) {
  if (column < 1 || column > kColumnCount || isLockedColumn(column) || row < 1 || row > vaSpread1.rowCount())
    return false;
  const std::string name = vaSpread1.text(kNameColumn, row);
  std::string field = vaSpread1.title(column);
  db::Value value = text;
  if (column == 1) {
    value = (text == "True" || text == "-1" || text == "1") ? db::kTrue : db::kFalse;
  } else if (column != 2 && column != 3 && column != 30 && column != 31 && column != 32) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    value = text.empty() ? db::Value(db::Null{}) : (end && *end == '\0' ? db::Value(number) : db::Value(text));
  }
  auto statement = store.prepare("update お気に入り set " + sqlName(field) + " = ? where 名称 = ?");
  statement.bind(1, value);
  statement.bind(2, name);
  statement.step();
  refreshKeepingTop(store, colors);
  return true;
}

std::string FavoriteOrganizerModel::editRefusal(long column, long row, const std::string& text,
                                              db::Connection& store) const {
  if (column == kAuthorColumn) return favoriteTextProblem(FavoriteText::Author, text).value_or(std::string());
  if (column != kGroupColumn && column != kNameColumn) return {};
  if (isBlankText(text)) return kBlankName;
  if (auto problem = favoriteTextProblem(column == kNameColumn ? FavoriteText::Name : FavoriteText::Group, text))
    return *problem;
  if (column != kNameColumn || row < 1 || row > vaSpread1.rowCount() || text == vaSpread1.text(kNameColumn, row))
    return {};
  auto rows = store.openSnapshot("select 名称 from お気に入り where 名称 = " + sqlQuoted(text));
  return rows->eof() ? std::string() : duplicateNameMessage(text);
}

void FavoriteOrganizerModel::deleteRows(long firstRow, long lastRow, db::Connection& store,
                                        const ColorSettings& colors, Ui& ui) {
  if (ui.msgBox({kDeleteQuestion, MsgButtons::YesNo, MsgIcon::Question, {}, false}) == MsgAnswer::No) return;
  for (const std::string& name : namesOf(firstRow, lastRow))
    store.Execute("delete from お気に入り WHERE 名称=" + sqlQuoted(name));
  refreshKeepingTop(store, colors);
}

void FavoriteOrganizerModel::changeGroup(long firstRow, long lastRow, db::Connection& store,
                                         const ColorSettings& colors, Ui& ui) {
  const auto answer = ui.inputBox(kGroupPrompt, {}, {});
  if (!answer || answer->empty()) return;
  if (auto problem = favoriteTextProblem(FavoriteText::Group, *answer)) {
    ui.message(*problem, MsgIcon::Exclamation);
    return;
  }
  for (const std::string& name : namesOf(firstRow, lastRow))
    store.Execute("update お気に入り set グループ名=" + sqlQuoted(*answer) + " WHERE 名称=" + sqlQuoted(name));
  refreshKeepingTop(store, colors);
}

void FavoriteOrganizerModel::changeColor(long firstRow, long lastRow, std::optional<std::int32_t> chosen,
                                         db::Connection& store, const ColorSettings& colors) {
  const std::int32_t color = chosen.value_or(kWhite);
  for (const std::string& name : namesOf(firstRow, lastRow))
    store.Execute("update お気に入り set 色='" + std::to_string(color) + "' WHERE 名称=" + sqlQuoted(name));
  refreshKeepingTop(store, colors);
}

std::optional<FavoriteOrganizerModel::StoredConditions> FavoriteOrganizerModel::conditionsOfRow(
    long row, db::Connection& store) const {
  if (row < 1 || row > vaSpread1.rowCount()) return std::nullopt;
  auto found = store.openSnapshot("select 条件,コメント,作者名 from お気に入り WHERE 名称=" +
                                  sqlQuoted(vaSpread1.text(kNameColumn, row)));
  if (found->eof()) return std::nullopt;
  return StoredConditions{found->text("条件"), found->text("コメント"), found->text("作者名")};
}

}  // namespace kv::analyzer
