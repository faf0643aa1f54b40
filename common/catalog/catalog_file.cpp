/*
 * Reads the whole file into raw lines at construction and decodes a line from CP932 only when
 * asked, so undecodable bytes raise an error for that line alone.
 */
#include "common/catalog/catalog_file.h"

#include <utility>

#include "common/errors.h"
#include "common/settings/app_paths.h"
#include "common/text/cp932.h"
#include "common/text/raw_lines.h"

namespace kv {

CatalogFile::CatalogFile(std::string path) : path_(std::move(path)) {
  if (!fileExists(path_)) throw FileError(err::kFileNotFound, "ファイルが見つかりません。", path_);
  rawLines_ = splitRawLines(readFileBytes(path_));
}

std::string CatalogFile::line(int lineNumber) const {
  // Lines count from 1; 0 or a number past the end makes at() throw std::out_of_range.
  auto decoded = cp932ToUtf8(rawLines_.at(static_cast<std::size_t>(lineNumber - 1)));
  if (!decoded)
    throw FileError(err::kTypeMismatch, "Shift_JIS (CP932) として読めない文字があります", path_, lineNumber);
  return std::move(*decoded);
}

}  // namespace kv
