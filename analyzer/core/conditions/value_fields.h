#pragma once
// The fields of a condition row's value text (column 6 of vaSpread3), read
// as the token routine reads them: separated by ",", a CR or LF also ends a
// field. Fields past the end read as "".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kv::analyzer {

class ValueFields {
 public:
  explicit ValueFields(std::string_view valueText);

  // Field i (0-based); "" past the end.
  const std::string& operator[](std::size_t i) const;
  std::size_t size() const { return fields_.size(); }

 private:
  std::vector<std::string> fields_;
};

// The "+"-separated parts of a list field ("01+02" -> "01", "02"); one empty
// part for an empty field.
std::vector<std::string> plusSeparated(std::string_view field);

// The code of a Type 0 Data entry ("1:芝" -> "1"); throws KvError 5 when the
// entry has no ":".
std::string entryCode(std::string_view entry);
// Its label, the text after the first ":" ("1:芝" -> "芝"); KvError 5 as above.
std::string entryLabel(std::string_view entry);

// A list position written in a value text ("0" … ) as a number; throws
// KvError 13 when it is not a number.
int listIndex(std::string_view field);

}  // namespace kv::analyzer
