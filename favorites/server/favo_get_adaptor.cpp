#include "favorites/server/favo_get_adaptor.h"

#include <QDBusError>
#include <exception>

#include "common/log/error_logger.h"
#include "favorites/server/cls_kv_favo_get.h"

namespace kv::favoget {
namespace {

// A fault of the method itself reaches the caller as the call's failure and
// is written to the log under the method's name.
void replyWithFailure(clsKVFavoGet* object, const char* method, const std::exception& e) {
  errorLogger().error(ErrorInfo{err::kInvalidCall, e.what()}, method);
  if (object->calledFromDBus()) object->sendErrorReply(QDBusError::Failed, QString::fromUtf8(e.what()));
}

}  // namespace

FavoGetAdaptor::FavoGetAdaptor(clsKVFavoGet* object) : QDBusAbstractAdaptor(object), object_(object) {}

bool FavoGetAdaptor::KVFavoGet(const QString& strRkey, bool bolT, const QString& strSymd, short intChoku,
                               bool flgShow) {
  try {
    return object_->KVFavoGet(strRkey.toStdString(), bolT, strSymd.toStdString(), intChoku, flgShow);
  } catch (const std::exception& e) {
    replyWithFailure(object_, "KVFavoGet", e);
    return false;
  }
}

void FavoGetAdaptor::KVFavoGetAfter(const QString& strRkey, bool flgShow) {
  try {
    object_->KVFavoGetAfter(strRkey.toStdString(), flgShow);
  } catch (const std::exception& e) {
    replyWithFailure(object_, "KVFavoGetAfter", e);
  }
}

}  // namespace kv::favoget
