// GetRegdata and SetRegdata: the store's summary properties.

#include "common/db/access_layer.h"
#include "common/db/summary_properties.h"
#include "common/errors.h"

namespace kv::db {

std::string GetRegdata(const std::string& storePath, const std::string& name) {
  try {
    ConnectionPtr store = DBOpn(storePath);
    if (!store) return {};
    std::string value = readProperty(store->handle(), name);
    store->Close();
    return value;
  } catch (const std::exception&) {
    return {};
  }
}

bool SetRegdata(const std::string& storePath, const std::string& name, const std::string& value) {
  try {
    ConnectionPtr store = DBOpn(storePath);
    if (!store) return false;
    try {
      writeProperty(store->handle(), name, value);
    } catch (const KvError& e) {
      if (e.number() != err::kPropertyNotFound) throw;
      // A new property starts as "なし"; the value is then written as for an
      // existing one.
      createProperty(store->handle(), name, "なし");
      writeProperty(store->handle(), name, value);
    }
    store->Close();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace kv::db
