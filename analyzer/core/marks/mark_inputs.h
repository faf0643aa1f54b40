#pragma once
// One runner's inputs to the mark statistics, as the runner query reads them.
// Numbers are single precision (the race tables keep them so); a missing value
// is nothing. Marks are compared as text: a numeric mark column (ゴール順位)
// holds the text its number reads as ("1").

#include <optional>
#include <string>

namespace kv::analyzer::marks {

// A mark value: Null, or its text. The text is reused row after row, so
// reading a runner allocates nothing once the longest mark has been seen.
struct MarkText {
  bool isNull = true;
  std::string text;

  bool equals(const char* mark) const { return !isNull && text == mark; }
  // "not ' '": a value that is present and is not the one blank.
  bool isSetMark() const { return !isNull && text != " "; }
};

struct MarkInputs {
  std::optional<float> 基準オッズ;
  MarkText QPT印;
  std::optional<float> QPT最大差;
  MarkText 情報印;
  std::optional<float> 情報指数;
  MarkText ゴール順位;
  std::optional<float> ゴール差;
  std::optional<float> 騎手期待単勝率;
  std::optional<float> 騎手期待連対率;
  std::optional<float> 騎手期待3着内率;
  MarkText 直前オッズ印;
  std::optional<float> 直前オッズ指数;
  MarkText 直前パドック印;
  std::optional<float> 直前パドック指数;
};

}  // namespace kv::analyzer::marks
