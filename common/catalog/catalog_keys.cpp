/*
 * Cuts numbers and values out of a key line by character position and stores values in tables
 * numbered from 1. Callers match the key word first, then pass its length or the position after
 * it. A table has to be sized by its Count= line before an indexed line can be stored in it.
 */
#include "common/catalog/catalog_keys.h"

#include "common/errors.h"
#include "common/settings/app_paths.h"
#include "common/text/number_text.h"
#include "common/text/utf8_chars.h"

namespace kv {

std::int16_t numberAt(std::string_view line, std::size_t firstChar, std::size_t charCount) {
  return toInt16(utf8Mid(line, firstChar, charCount));
}

std::string valueFrom(std::string_view line, std::size_t firstChar) {
  return std::string(utf8Mid(line, firstChar));
}

void sizeOneBased(std::vector<std::string>& table, std::int16_t count) {
  // A negative count would become a huge size in the cast below. Count=0 also stops here, so the
  // old entries stay.
  if (count < 1) return;
  table.assign(static_cast<std::size_t>(count) + 1, std::string());
}

void readPairLine(std::string_view line, std::string_view firstWord, std::string_view secondWord,
                  std::int16_t& count, std::vector<std::string>& first, std::vector<std::string>& second) {
  if (line.starts_with("Count=")) {
    count = numberAt(line, 7);
    sizeOneBased(first, count);
    sizeOneBased(second, count);
  } else if (line.starts_with(firstWord)) {
    storeIndexed(line, firstWord.size(), 2, first);
  } else if (line.starts_with(secondWord)) {
    storeIndexed(line, secondWord.size(), 2, second);
  }
}

void checkIndex(int index, std::size_t size, int firstIndex) {
  if (index < firstIndex || index >= static_cast<int>(size))
    throw KvError(err::kSubscript, "インデックスが有効範囲にありません。");
}

void storeIndexed(std::string_view line, std::size_t wordLength, std::size_t digits,
                  std::vector<std::string>& table) {
  const int index = numberAt(line, wordLength + 1, digits);
  // Count=12 gives 13 entries, so 1 to 12 pass; before any Count= the table is empty and every
  // index fails.
  checkIndex(index, table.size(), 1);
  // For "Link01=abc" the index is characters 5 and 6, "=" is 7 and the value starts at 4 + 2 + 2 =
  // 8.
  table[static_cast<std::size_t>(index)] = valueFrom(line, wordLength + digits + 2);
}

std::string storePath(const std::string& appPath, const std::string& value) {
  if (value.find(':') != std::string::npos || (!value.empty() && value.front() == '/')) return value;
  return joinPath(appPath, value);
}

}  // namespace kv
