/*
 * Opens the store for an add-in and writes the add-in's own registration. openAddInStore loads the
 * settings and the catalog first, because the catalog supplies the store's path. A missing or
 * unopenable store is reported as text in the result, so callers test store before using it.
 */
#include "addins/shared/addin_store.h"

#include "common/catalog/catalog_reader.h"
#include "common/db/access_layer.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/settings/app_paths.h"
#include "common/settings/velk_settings.h"
#include "common/store/addin_registration.h"

namespace kv::addins {

AddInStore openAddInStore() {
  AddInStore result;
  VelkSettings velk;
  GetIniFile(velk);
  errorLogger().LogAppName = executableName();
  subIniGetAll(result.catalog);
  const std::string& path = result.catalog.strDBName;
  // Checked before opening. With no path in the catalog, the message names KVAnalyze.mdb in the
  // program folder instead.
  if (path.empty() || !fileExists(path)) {
    result.failure = "ストア " + (path.empty() ? joinPath(programFolder(), "KVAnalyze.mdb") : path) +
                     " がありません。一度 KVAnalyze を起動してから開いてください";
    return result;
  }
  result.store = db::DBOpn(path, true);
  if (!result.store) {
    const auto& last = errorLogger().lastError();
    result.failure = "ストア " + path + " を開けませんでした" + (last ? "：" + last->description : std::string());
  }
  return result;
}

std::string runningProgramPath() { return joinPath(executableFolder(), executableName()); }

// Exceptions end here as a log entry and false, so a failed registration need not stop the add-in.
bool registerRunningAddIn(db::Connection& store, const std::string& softId, const std::string& name) {
  try {
    store::registerAddIn(store, {softId, name, runningProgramPath()});
    return true;
  } catch (const std::exception& e) {
    errorLogger().error(errorInfoOf(e), "subAddInTouroku");
    return false;
  }
}

}  // namespace kv::addins
