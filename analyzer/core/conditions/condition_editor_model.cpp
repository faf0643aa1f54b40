/*
 * Holds the state behind the condition editor and turns a chosen group, item and target into cells
 * of the analysis window. Selection cascades: a group picks its first item, an item settles the
 * target, and in Conditions mode the target finds its row in vaSpread3, resets the panel and loads
 * that row's values. valueText() writes the comma-separated layout that loadRowValues() reads, so
 * the two must change together. An open method has to supply the window before writeCondition() or
 * writeKeyItem(), which throw without it.
 */
#include "analyzer/core/conditions/condition_editor_model.h"

#include <algorithm>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/conditions/condition_display.h"
#include "analyzer/core/conditions/condition_fragment.h"
#include "analyzer/core/conditions/run_prefix.h"
#include "analyzer/core/conditions/value_fields.h"
#include "analyzer/core/model/key_slots.h"
#include "common/errors.h"

namespace kv::analyzer {
namespace {

constexpr const char* kPedigreeGroup = "血統";
constexpr const char* kMarkGroup = "印別成績";

std::vector<std::string> dataEntries(const std::string& data) {
  const ValueFields fields(data);
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < fields.size(); ++i) entries.push_back(fields[i]);
  return entries;
}

const char* flag(bool on) { return on ? "1" : "0"; }

// A list position written in a value text, or 0 when it is not one.
int positionOr0(const std::string& field, int count) {
  // listIndex() can throw on text that is no index; the editor then starts at the first list entry
  // instead of failing to open the row.
  try {
    const int i = listIndex(field);
    return i >= 0 && i < count ? i : 0;
  } catch (const KvError&) {
    return 0;
  }
}

}  // namespace

// The leading code is not the option number: option 1 with "10" gives "2,10", and option 3 with
// the same text gives "9,10". prepareKeyUnit() maps the codes back.
std::string KeyUnit::rangeText() const {
  if (!shown) return {};
  switch (optRangeType) {
    case 0: return "0";
    case 1: return "2," + txtRangeValue[0];
    case 2: return "3," + txtRangeValue[1];
    case 3: return "9," + txtRangeValue[0];
    default: return {};
  }
}

std::string KeyUnit::message() const {
  switch (optRangeType) {
    case 0: return "そのままの値で集計します";
    case 1: return "指定した間隔毎に集計します。下記に集計したい間隔を入力して下さい。";
    case 2: return "指定した範囲毎に集計します。下記に集計範囲をカンマで区切って入力して下さい。";
    case 3:
      return "指定した件数毎に集計し、結果にはその間の平均値を表示します。下記に集計したい件数間隔を入力して下さい。";
    default: return {};
  }
}

ConditionEditorModel::ConditionEditorModel(const Catalog& catalog, JoukenMode mode,
                                           std::vector<std::string> listedGroups)
    : catalog_(catalog), mode_(mode), groups_(std::move(listedGroups)) {}

// The pedigree group needs its database, and the mark group appears when intDebug is not 0. The
// other groups keep their catalog order.
std::vector<std::string> ConditionEditorModel::listedGroups(const Catalog& catalog, bool pedigreeDatabaseExists) {
  std::vector<std::string> groups;
  for (const std::string& group : catalog.colGroup) {
    if (group == kPedigreeGroup && !pedigreeDatabaseExists) continue;
    if (group == kMarkGroup && catalog.intDebug == 0) continue;
    groups.push_back(group);
  }
  return groups;
}

std::string ConditionEditorModel::caption() const {
  switch (mode_) {
    case JoukenMode::Conditions: return "条件設定画面";
    case JoukenMode::KeyItem: return "集計項目設定";
    case JoukenMode::ListLayout: return "一覧表示項目設定";
  }
  return {};
}

void ConditionEditorModel::openConditions(AnalysisWindowModel& target, long row) {
  target_ = &target;
  Grid& g = target.vaSpread3;
  if (g.rowCount() < 1) g.setRowCount(1);
  // Any row number is accepted: one past the end becomes the empty last row, where a new condition
  // is added.
  joukenRow_ = std::clamp(row, 1L, g.rowCount());
  // The row's cells are read before anything is selected, because selectGroup() already moves
  // joukenRow_ to the row of the first item it picks.
  const std::string group = g.text(cond::kColGroup, joukenRow_);
  const std::string name = g.text(cond::kColName, joukenRow_);
  const int rowTarget = static_cast<int>(g.number(cond::kColTargetIndex, joukenRow_).value_or(0));
  if (name == cond::kExtendedName) {
    kakuRow_ = joukenRow_;
    extended_ = true;
  } else {
    // For an ordinary row, extended text is aimed at the empty last row, so that it becomes a
    // condition of its own.
    kakuRow_ = g.rowCount();
    extended_ = false;
  }
  const auto groupAt = std::find(groups_.begin(), groups_.end(), group);
  // An unknown group falls back to the first one; this covers the empty last row and extended
  // rows, whose group cell is blank.
  selectGroup(groupAt == groups_.end() ? 0 : static_cast<int>(groupAt - groups_.begin()));
  const auto itemAt = std::find(items_.begin(), items_.end(), name);
  if (itemAt != items_.end()) {
    selectItem(static_cast<int>(itemAt - items_.begin()));
    // selectItem() has just chosen the lowest target that has a condition. This call puts back the
    // target of the row that was opened, which matters when one item has conditions on several
    // runs.
    selectTarget(std::clamp(rowTarget, 0, cond::kTargetCount - 1));
  }
}

void ConditionEditorModel::openKeyItem(AnalysisWindowModel& target, int keySlot) {
  target_ = &target;
  keySlot_ = std::clamp(keySlot, 0, kKeySlots - 1);
  selectGroup(0);
}

int ConditionEditorModel::itemType() const {
  return itemIndex_ < 0 ? -1 : catalog_.intType[static_cast<std::size_t>(itemIndex_)];
}

void ConditionEditorModel::selectGroup(int row) {
  // Everything is reset first, so a row outside the list leaves no item selected and no panel
  // shown.
  groupRow_ = -1;
  items_.clear();
  itemRow_ = -1;
  itemIndex_ = -1;
  panel_ = JoukenPanel::None;
  if (row < 0 || row >= static_cast<int>(groups_.size())) return;
  groupRow_ = row;
  for (const std::int16_t index : catalog_.intOrder) {
    // A negative index becomes a huge unsigned number, so the single bound test below rejects it
    // too.
    const auto i = static_cast<std::size_t>(index);
    if (i < catalog_.strGroup.size() && catalog_.strGroup[i] == groups_[static_cast<std::size_t>(row)])
      items_.push_back(catalog_.strName[i]);
  }
  if (!items_.empty()) selectItem(0);
}

void ConditionEditorModel::selectItem(int row) {
  if (row < 0 || row >= static_cast<int>(items_.size())) return;
  itemRow_ = row;
  itemIndex_ = catalog_.itemIndex(items_[static_cast<std::size_t>(row)]).value_or(-1);
  if (mode_ == JoukenMode::Conditions) {
    // Starts on the lowest target that already has a condition, or on target 0 when none has. With
    // conditions on targets 3 and 5, target 3 is shown.
    int first = 0;
    for (int t = 0; t < cond::kTargetCount; ++t)
      if (targetHasCondition(t)) {
        first = t;
        break;
      }
    selectTarget(first);
    return;
  }
  // Outside Conditions mode the target carries over from the previous item, and falls back to 0
  // when the new item's type does not offer it. itemIndex_ must be set by now, since the type is
  // looked up through it.
  if (!targetOffered(target_index_)) target_index_ = 0;
  if (mode_ == JoukenMode::KeyItem) prepareKeyUnit();
}

void ConditionEditorModel::selectTarget(int target) {
  if (target < 0 || target >= cond::kTargetCount) return;
  target_index_ = target;
  if (mode_ != JoukenMode::Conditions || !target_ || itemIndex_ < 0) return;
  const long row = rowOf(items_[static_cast<std::size_t>(itemRow_)], target);
  // An existing condition for this item and target is edited in place; without one, the empty last
  // row receives it.
  joukenRow_ = row > 0 ? row : target_->vaSpread3.rowCount();
  // Defaults come before the stored values: loadRowValues() depends on the panel_ set here, and
  // leaves a list position alone when its stored value is not in the list.
  setUpPanel();
  if (row > 0) loadRowValues(target_->vaSpread3.text(cond::kColValue, row));
}

bool ConditionEditorModel::isLastRow(long row) const { return target_ && row >= target_->vaSpread3.rowCount(); }

// Returns the first matching row, or 0 for none, which cannot be confused with a row because
// condition rows start at 1. The empty last row is not searched, and a row without a target number
// counts as target 0.
long ConditionEditorModel::rowOf(const std::string& item, int target) const {
  if (!target_) return 0;
  const Grid& g = target_->vaSpread3;
  for (long row = 1; row < g.rowCount(); ++row)
    if (g.text(cond::kColName, row) == item && g.number(cond::kColTargetIndex, row).value_or(0) == target)
      return row;
  return 0;
}

bool ConditionEditorModel::groupHasCondition(const std::string& group) const {
  if (!target_) return false;
  const Grid& g = target_->vaSpread3;
  for (long row = 1; row < g.rowCount(); ++row)
    if (g.text(cond::kColGroup, row) == group) return true;
  return false;
}

bool ConditionEditorModel::itemHasCondition(const std::string& item) const {
  if (!target_) return false;
  const Grid& g = target_->vaSpread3;
  for (long row = 1; row < g.rowCount(); ++row)
    if (g.text(cond::kColName, row) == item) return true;
  return false;
}

bool ConditionEditorModel::targetHasCondition(int target) const {
  return itemRow_ >= 0 && rowOf(items_[static_cast<std::size_t>(itemRow_)], target) > 0;
}

// Conditions mode offers every target; the other modes restrict the comparison targets to item
// types 2, 4 and 7.
bool ConditionEditorModel::targetOffered(int target) const {
  if (mode_ == JoukenMode::Conditions || !cond::isComparisonTarget(target)) return true;
  const int type = itemType();
  return type == 2 || type == 4 || type == 7;
}

// Needs a selected item, because itemIndex_ is used as an index without a check; selectTarget()
// returns early when there is none.
void ConditionEditorModel::setUpPanel() {
  const int type = itemType();
  const auto data = dataEntries(catalog_.strData[static_cast<std::size_t>(itemIndex_)]);
  JoukenPanelValues& v = values_;
  // Tested before the type, since a comparison has the same three inputs for every kind of item.
  if (cond::isComparisonTarget(target_index_)) {
    panel_ = JoukenPanel::Comparison;
    v.cboSiki = 0;
    v.cboFugou = 0;
    v.txtValue.clear();
    return;
  }
  switch (type) {
    case 0:
      panel_ = JoukenPanel::Choice;
      // One flag per Data entry, all off, so that the stored flags line up with the entries by
      // position.
      v.chkSen.assign(data.size(), false);
      break;
    case 1: case 2: case 8:
      panel_ = JoukenPanel::Range;
      v.txtHani = {data.size() > 0 ? data[0] : "", data.size() > 1 ? data[1] : ""};
      v.chkHatu = false;
      break;
    case 3: case 4: case 7:
      panel_ = JoukenPanel::ListRange;
      // Type 7's first entry is the multiplier, not a value.
      v.cboHaniItems.assign(data.begin() + (type == 7 && !data.empty() ? 1 : 0), data.end());
      // Preselects the whole range, from the first entry to the last. Type 7 with six Data entries
      // keeps five of them and starts at positions 0 and 4; an empty list gives 0 and 0, which
      // valueText() writes as empty fields.
      v.cboHani = {0, std::max(0, static_cast<int>(v.cboHaniItems.size()) - 1)};
      break;
    case 5: case 9:
      panel_ = JoukenPanel::Direct;
      v.txtData.clear();
      v.txtData2.clear();
      v.chkNot = false;
      v.chkAnd = false;
      break;
    case 6:
      panel_ = JoukenPanel::Dates;
      // No default is set, so dtpDate keeps its present dates until loadRowValues() replaces them.
      break;
    default:
      panel_ = JoukenPanel::None;
  }
}

void ConditionEditorModel::loadRowValues(const std::string& valueText) {
  const ValueFields f(valueText);
  JoukenPanelValues& v = values_;
  switch (panel_) {
    case JoukenPanel::Comparison:
      v.cboSiki = positionOr0(f[0], static_cast<int>(cond::kComparisonOperatorSigns.size()));
      v.cboFugou = positionOr0(f[1], 3);
      v.txtValue = f[2];
      break;
    case JoukenPanel::Choice:
      for (std::size_t i = 0; i < v.chkSen.size(); ++i) v.chkSen[i] = f[i] == "1";
      break;
    case JoukenPanel::Range:
      v.txtHani = {f[0], f[1]};
      // The third field is read for type 8 alone; types 1 and 2 share this panel but store just
      // two fields.
      v.chkHatu = itemType() == 8 && f[2] == "1";
      break;
    case JoukenPanel::ListRange:
      for (int i = 0; i < 2; ++i) {
        const auto at = std::find(v.cboHaniItems.begin(), v.cboHaniItems.end(), f[static_cast<std::size_t>(i)]);
        if (at != v.cboHaniItems.end()) v.cboHani[static_cast<std::size_t>(i)] = static_cast<int>(at - v.cboHaniItems.begin());
      }
      break;
    case JoukenPanel::Direct:
      v.txtData = f[0];
      if (itemType() == 9) {
        v.txtData2 = f[1];
        v.chkNot = f[2] == "1";
        v.chkAnd = f[3] == "1";
      } else {
        v.chkNot = !f[1].empty() && f[1] != "0";
      }
      break;
    case JoukenPanel::Dates:
      v.dtpDate = {f[0], f[1]};
      break;
    default:
      break;
  }
}

void ConditionEditorModel::prepareKeyUnit() {
  const std::string& range = catalog_.strRange[static_cast<std::size_t>(itemIndex_)];
  // Skips the code and its separator: "2,10" gives option 1 with "10" in the first text box.
  const std::string rest = range.size() > 2 ? range.substr(2) : std::string();
  keyUnit_.shown = true;
  // An empty range is turned into a blank, which matches no code and so hides the unit, as an
  // unknown code does. A hidden unit makes rangeText() return an empty string.
  switch (range.empty() ? ' ' : range[0]) {
    case '2': keyUnit_.optRangeType = 1; keyUnit_.txtRangeValue[0] = rest; break;
    case '3': keyUnit_.optRangeType = 2; keyUnit_.txtRangeValue[1] = rest; break;
    case '0': keyUnit_.optRangeType = 0; keyUnit_.txtRangeValue[1].clear(); break;
    case '9': keyUnit_.optRangeType = 3; keyUnit_.txtRangeValue[0] = rest; break;
    default: keyUnit_.shown = false;
  }
}

std::vector<std::string> ConditionEditorModel::choiceLabels() const {
  std::vector<std::string> labels;
  if (itemIndex_ < 0) return labels;
  for (const std::string& entry : dataEntries(catalog_.strData[static_cast<std::size_t>(itemIndex_)])) {
    // An entry whose label cannot be read is listed as it stands, which keeps the labels at the
    // same positions as the flags in chkSen.
    try {
      labels.push_back(entryLabel(entry));
    } catch (const KvError&) {
      labels.push_back(entry);
    }
  }
  return labels;
}

std::string ConditionEditorModel::searchQuery() const {
  const int type = itemType();
  return type == 5 || type == 9 ? catalog_.strData[static_cast<std::size_t>(itemIndex_)] : std::string();
}

bool ConditionEditorModel::offersAnd() const {
  return itemType() == 9 && catalog_.strKey[static_cast<std::size_t>(itemIndex_)].find('&') != std::string::npos;
}

std::string ConditionEditorModel::comparedRun() const { return std::string(cond::runCaptionOf(target_index_)); }

std::string ConditionEditorModel::helpText() const {
  return itemIndex_ < 0 ? std::string() : catalog_.strMsg[static_cast<std::size_t>(itemIndex_)];
}

// The number of fields depends on both the panel and the item type: a Range gives "from,to", with
// a third flag for type 8, and three choices with the first and last ticked give "1,0,1".
std::string ConditionEditorModel::valueText() const {
  const JoukenPanelValues& v = values_;
  auto pair = [](const std::string& a, const std::string& b) { return a + "," + b; };
  auto listed = [&v](int i) {
    const int at = v.cboHani[static_cast<std::size_t>(i)];
    return at >= 0 && at < static_cast<int>(v.cboHaniItems.size()) ? v.cboHaniItems[static_cast<std::size_t>(at)]
                                                                     : std::string();
  };
  switch (panel_) {
    case JoukenPanel::Comparison:
      return std::to_string(v.cboSiki) + "," + std::to_string(v.cboFugou) + "," + v.txtValue;
    case JoukenPanel::Choice: {
      std::string text;
      for (std::size_t i = 0; i < v.chkSen.size(); ++i) text += (i ? "," : "") + std::string(flag(v.chkSen[i]));
      return text;
    }
    case JoukenPanel::Range:
      return pair(v.txtHani[0], v.txtHani[1]) + (itemType() == 8 ? std::string(",") + flag(v.chkHatu) : "");
    case JoukenPanel::ListRange:
      return pair(listed(0), listed(1));
    case JoukenPanel::Direct:
      // Type 9 stores both texts and then the two flags, not before and, so the not-flag is the
      // third field here but the second for type 5.
      if (itemType() == 9) return pair(v.txtData, v.txtData2) + "," + flag(v.chkNot) + "," + flag(v.chkAnd);
      return v.txtData + "," + flag(v.chkNot);
    case JoukenPanel::Dates:
      return pair(v.dtpDate[0], v.dtpDate[1]);
    default:
      return {};
  }
}

std::string ConditionEditorModel::displayText() const {
  std::string display;
  if (itemIndex_ >= 0) subJoukenDisp(catalog_, display, itemIndex_, valueText(), target_index_);
  return display;
}

void ConditionEditorModel::writeCondition() {
  if (!target_ || itemIndex_ < 0) throw KvError(err::kInvalidCall, "条件の項目が選択されていません。");
  // Both texts are built before the grid is touched, so an exception from the display text leaves
  // the row as it was.
  const std::string value = valueText();
  const std::string display = displayText();
  Grid& g = target_->vaSpread3;
  const long row = joukenRow_;
  // Rewriting a condition also removes its mask, which puts it back into the WHERE text.
  g.clearCell(cond::kColMask, row);
  for (const auto& [col, text] : {std::pair{cond::kColDisplay, display}, std::pair{cond::kColValue, value}}) {
    g.setCellKind(col, row, CellKind::StaticText);
    g.setText(col, row, text);
  }
  // An existing row was found by item and target, so its other columns are already right; a new
  // row needs them filled. joukenRow_ stays on the written row, so writing again updates it and
  // adds no second one.
  if (isLastRow(row)) {
    g.setText(cond::kColGroup, row, catalog_.strGroup[static_cast<std::size_t>(itemIndex_)]);
    g.setText(cond::kColName, row, catalog_.strName[static_cast<std::size_t>(itemIndex_)]);
    g.setText(cond::kColTarget, row, cond::kTargetCaptions[static_cast<std::size_t>(target_index_)]);
    g.setNumber(cond::kColTargetIndex, row, target_index_);
    // Restores the empty last row that the other methods rely on when they search up to rowCount()
    // - 1.
    g.appendRow();
  }
  target_->SaveFlgSet(true);
}

std::string ConditionEditorModel::extendedFragment() const {
  std::string where;
  if (itemIndex_ >= 0) subWhereAdd(catalog_, where, itemIndex_, valueText(), target_index_);
  // The added blank separates the fragment from whatever follows it; with no item selected the
  // result is that blank alone.
  return where + " ";
}

std::string ConditionEditorModel::keyItemText() const {
  if (itemIndex_ < 0) return {};
  return std::string(cond::runPrefixOf(target_index_)) + catalog_.strName[static_cast<std::size_t>(itemIndex_)];
}

int ConditionEditorModel::writeKeyItem() {
  if (!target_ || itemIndex_ < 0) throw KvError(err::kInvalidCall, "集計項目が選択されていません。");
  return placeKeyItem(*target_, keySlot_, keyItemText(), keyUnit_.rangeText());
}

// Returns the text to edit when the extended view opens. It is empty when the view closes, and
// when kakuRow_ is the last row, where there is no condition yet.
std::string ConditionEditorModel::toggleExtended() {
  extended_ = !extended_;
  if (!extended_ || !target_) return {};
  const Grid& g = target_->vaSpread3;
  return kakuRow_ >= 1 && kakuRow_ < g.rowCount() ? g.text(cond::kColValue, kakuRow_) : std::string();
}

std::string ConditionEditorModel::confirmExtended(const std::string& txtKaku) {
  // Line breaks are removed first, because the text is stored in one cell and serves as the WHERE
  // text itself.
  const std::string line = oneLineCondition(txtKaku);
  if (!target_) return line;
  Grid& g = target_->vaSpread3;
  if (g.rowCount() < 1) g.setRowCount(1);
  // A row number that no longer fits the grid is replaced by the empty last row.
  const long row = kakuRow_ >= 1 && kakuRow_ <= g.rowCount() ? kakuRow_ : g.rowCount();
  g.clearCell(cond::kColMask, row);
  for (long col : {cond::kColDisplay, cond::kColValue}) {
    g.setCellKind(col, row, CellKind::StaticText);
    g.setText(col, row, line);
  }
  if (isLastRow(row)) {
    g.setText(cond::kColGroup, row, "");
    g.setText(cond::kColName, row, cond::kExtendedName);
    g.setText(cond::kColTarget, row, "");
    g.setNumber(cond::kColTargetIndex, row, 0);
    // If the ordinary editor was also aimed at the empty last row, it moves on to the one appended
    // next. With both on row 3, the extended text takes row 3 and joukenRow_ becomes 4; otherwise
    // the next writeCondition() would overwrite it.
    if (joukenRow_ == row) ++joukenRow_;
    g.appendRow();
  }
  target_->SaveFlgSet(true);
  // The next extended condition is again aimed at the empty last row, even after an existing one
  // was edited.
  kakuRow_ = g.rowCount();
  extended_ = false;
  return line;
}

std::string oneLineCondition(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      line += ' ';
      // A "\r\n" pair counts as one break, so "a\r\nb" becomes "a b", while "\n\n" gives two
      // blanks.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  return line;
}

}  // namespace kv::analyzer
