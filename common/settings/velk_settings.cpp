/*
 * Loads VELK.INI into the caller's VelkSettings and straight into the shared error logger. Each
 * value passes through readValue, which applies the default and the length limit. The steps take
 * effect one by one: when LOGMAX turns out bad, the database paths and LogFileName have already
 * been set.
 */
#include "common/settings/velk_settings.h"

#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/settings/app_paths.h"
#include "common/text/cp932.h"
#include "common/text/number_text.h"
#include "common/text/private_profile.h"

namespace kv {
namespace {

// The data service's programs read each value into a 128-byte buffer, so a
// longer value is seen by all of them as its first 127 bytes.
constexpr std::size_t kValueBufferBytes = 128;

std::string readValue(const std::string& iniPath, const char* section, const char* key,
                      const char* defaultValue) {
  // One byte of the buffer is left over, giving 127. With 126 bytes used, a two-byte character no
  // longer fits and is dropped whole.
  return cp932Truncate(getPrivateProfileString(section, key, defaultValue, iniPath), kValueBufferBytes - 1);
}

}  // namespace

bool GetIniFile(VelkSettings& settings) {
  try {
    const std::string iniPath = joinPath(windowsFolder(), "VELK.INI");

    std::string dbDir = readValue(iniPath, "main", "DBDir", "");
    if (!dbDir.empty()) {
      if (dbDir.back() != '/') dbDir += '/';
      settings.strDBDir = dbDir;
      settings.strThisMdb = dbDir + "velk_this.mdb";
      settings.strDataMdb = dbDir + "velk_data.mdb";
      settings.strCodeMdb = dbDir + "velk_code.mdb";
      settings.strKetoMdb = dbDir + "velk_keto.mdb";
    }

    errorLogger().LogFileName = readValue(iniPath, "FILENAME", "LOGDAT", "KV.log");
    const std::string logMax = readValue(iniPath, "FILENAME", "LOGMAX", "1000");
    try {
      errorLogger().LogMax = toInt32(logMax);
    } catch (const KvError& e) {
      // The number error is thrown again with the key, the raw text and the file path added, for
      // the outer catch to log.
      throw FileError(e.number(), std::string(e.what()) + " [FILENAME] LOGMAX=" + logMax, iniPath);
    }
    return true;
  } catch (const KvError& e) {
    errorLogger().error(e, "GetIniFile");
    return false;
  }
}

}  // namespace kv
