/*
 * Supplies the real generator as a function pointer wrapped in RunFunction.
 */
#include "favorites/server/cls_kv_favo_get.h"

namespace kv::favoget {

clsKVFavoGet::RunFunction generatorRun() { return &favorites::funFavoCreate; }

}  // namespace kv::favoget
