#pragma once
// Aggregation ranges: how the rows of one aggregation key are grouped. The
// same text form is used by txtRange(i) of the analysis window and by the
// catalog's Range= default:
//   "0"                      each value by itself
//   "1"                      the value's label in the item's Data list
//   "2," width               fixed intervals of that width
//   "3," b1 "," b2 …         the given ranges (bounds ascending)
//   "4," width "," statement names looked up piece by piece ("@DATA")
//   "9," count               groups of that many records, labelled by their average
// Tokens end at ",", CR or LF; the first token is the kind, and the list
// ends at the first empty token.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/catalog/catalog.h"

namespace kv::analyzer {

struct AggregationRange {
  std::string kind;               // first token: "0", "1", "2", "3", "4", "9" (anything else: unknown kind)
  std::vector<std::string> args;  // the tokens after the kind, as written
  // Kind "4": the statement is everything after the width's comma, commas
  // included (a lookup statement may list several columns).
  std::string lookupStatement;

  // The number of kind "2" (width), "4" (width) or "9" (count); throws
  // KvError 13 when it is missing or not a number.
  double number() const;
  // The bounds of kind "3" as numbers; throws KvError 13 for a bound that is
  // not a number.
  std::vector<double> bounds() const;
};

AggregationRange parseRange(std::string_view rangeText);

// The range text in force for a key slot: txtRange(i) when it is not empty,
// else the catalog's Range= of the key's item (prefix removed); "" when the
// item is not in the catalog.
std::string effectiveRangeText(const Catalog& catalog, std::string_view keyText, std::string_view slotRange);

// Numbers in interval and bound labels: single precision, at most 7
// significant digits, no decimal point for whole numbers ("1400", "0.2", "-5").
std::string rangeNumberText(float value);

// Kind "2" label of a value: b = Int(v / width) * width (Int rounds towards
// minus infinity, width single precision), b & "～" & (b + width). Nothing
// (an empty value) counts as 0.
std::string intervalLabel(std::optional<double> value, float width);

// Kind "3" label of a value: "" for nothing; v < b1 gives "～" & b1;
// bi <= v < bi+1 gives bi & "～" & bi+1; v >= bn (and any v when there is a
// single bound) gives bn & "～". No bounds gives "".
std::string boundsLabel(std::optional<double> value, const std::vector<double>& bounds);

}  // namespace kv::analyzer
