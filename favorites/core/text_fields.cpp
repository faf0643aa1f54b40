/*
 * Formats single values as padded text for aligned output. Numbers and horse names are padded by
 * characters, while bytesField measures in code page 932 bytes.
 */
#include "favorites/core/text_fields.h"

#include "common/grid/cell_number_text.h"
#include "common/text/cp932.h"
#include "common/text/utf8_chars.h"

namespace kv::favorites {

std::string numberField(double value, std::size_t width, std::string_view format) {
  const std::size_t point = format.find('.');
  const std::string_view integerPart = format.substr(0, point);
  const int places = point == std::string_view::npos ? 0 : static_cast<int>(format.size() - point - 1);
  // Counts from the first "0" to the point: "##0" gives 3 - 2 = 1, "000" gives 3. Without a "0",
  // find() returns npos, and min() turns the result into 0.
  const std::size_t minimumDigits = integerPart.size() - std::min(integerPart.find('0'), integerPart.size());

  std::string text = formatFixedPlaces(value, places);
  const std::size_t digitsFrom = text.starts_with('-') ? 1 : 0;
  const std::size_t digits = text.find('.') == std::string::npos ? text.size() - digitsFrom : text.find('.') - digitsFrom;
  // Zeros go after the sign, so -5 with "00" becomes "-05".
  if (digits < minimumDigits) text.insert(digitsFrom, minimumDigits - digits, '0');
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string horseNameField(std::string_view name) {
  std::string text(name);
  for (std::size_t count = utf8CharCount(name); count < 9; ++count) text += "\u3000";
  return text;
}

std::string bytesField(std::string_view text, std::size_t bytes) {
  std::string field = cp932Truncate(text, bytes);
  // A full-width character that would straddle the limit is dropped whole: three of them cut to 5
  // bytes leave 4, plus one blank.
  field.append(bytes - cp932Width(field), ' ');
  return field;
}

}  // namespace kv::favorites
