#pragma once
// funRangeName: the group label of a key value by its range text.
//
// Range text: tokens separated by "," (CR or LF also end a token); the first
// is the kind. An empty text means the catalog item's Range=.
//   "0"            the value as text
//   "1"            the value's name in the item's Data code list ("code:name,…"),
//                  the value as text when not listed
//   "2,s"          b～b+s with b = Int(v / s) · s (an empty value counts as 0)
//   "3,b1,…,bn"    ～b1 | bi～bi+1 | bn～ (an empty value gives "")
//   "4,w,SELECT …" the value cut into pieces of w characters, each looked up
//                  with the statement (its first "@DATA" replaced by the
//                  piece) on the store; the names joined by ","
//   "9,n"          the value as text (the scan replaces it by the group average)
// Every kind: Null gives ""; for ローテーション a Null or empty value gives
// "初出走" (the race tables leave a first start's ローテーション Null).
// A key name may carry a previous-run prefix (前走, ２走前比較 …); the catalog
// item is the name after it. An unknown item is labelled with the value as
// text. With the list flag set, kinds 2 to 4 give the value as text.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/conditions/range_text.h"
#include "common/db/value.h"

namespace kv::analyzer {

std::string funRangeName(AnalyzerState& state, const std::string& keyName, const db::Value& value, bool listFlag,
                         const std::string& rangeText);

// One key's labelling, prepared once for a scan: the range parsed, the code
// list indexed, kind-4 look-ups remembered per piece.
class RangeLabeler {
 public:
  RangeLabeler(AnalyzerState& state, const std::string& keyName, const std::string& rangeText, bool listFlag);

  std::string label(const db::Value& value);
  // The label of a value read as the text `text` (a text or whole-number
  // column): a view into text, into the labeler or into scratch; the same
  // label as label() gives, without building a Value when none is needed.
  std::string_view labelOfText(std::string_view text, std::string& scratch);
  // True when a value that is not empty is labelled as its own text.
  bool labelsAsText() const { return labelsAsText_; }
  const std::string& kind() const { return range_.kind; }

 private:
  std::optional<std::string> lookUpPiece(const std::string& piece);

  AnalyzerState* state_;
  AggregationRange range_;
  bool listFlag_;
  float step_ = 0;                                // kind 2
  std::vector<double> bounds_;                    // kind 3
  long pieceWidth_ = 0;                           // kind 4
  bool isRotation_ = false;                       // ローテーション: empty is "初出走"
  bool labelsAsText_ = true;
  std::map<std::string, std::string, std::less<>> codeNames_;  // kind 1
  std::map<std::string, std::optional<std::string>> lookedUp_;  // kind 4, per piece
};

}  // namespace kv::analyzer
