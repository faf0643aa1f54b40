#include "common/settings/file_copy.h"

#include <filesystem>
#include <system_error>

#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/settings/app_paths.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

void copyOrThrow(const std::string& source, const std::string& target, bool failIfExists) {
  if (!fileExists(source)) throw FileError(err::kFileNotFound, "ファイルが見つかりません。", source);
  std::error_code ec;
  const bool targetExisted = fs::exists(target, ec);
  if (targetExisted && failIfExists)
    throw FileError(err::kFileExists, "既に同名のファイルが存在しています。", target);
  const auto options = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
  if (fs::copy_file(source, target, options, ec) && !ec) return;
  const std::string reason = ec.message();
  // A target this copy created but could not finish would later pass for a
  // good file (a store restored from its backup, for one): take it away.
  if (!targetExisted && ec != std::errc::file_exists) fs::remove(target, ec);
  throw FileError(err::kPathAccess, "ファイルをコピーできません: " + reason, target);
}

}  // namespace

bool Fun_blnCopyFile(const std::string& source, const std::string& target, bool failIfExists) {
  try {
    copyOrThrow(source, target, failIfExists);
    return true;
  } catch (const KvError& e) {
    errorLogger().error(e, "Fun_blnCopyFile");
    return false;
  }
}

}  // namespace kv
