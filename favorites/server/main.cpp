// KVFavoget: the automation server. The bus starts it on the first call to
// KVFavoget.clsKVFavoGet (activation by its .service file); it publishes
// clsKVFavoGet at /clsKVFavoGet and ends when the bus goes away or after a
// spell without calls.
//   KVFavoget [--idle-seconds N]
// Exit codes: 0 ended normally, 1 no session bus or the name is taken,
// 2 bad arguments.

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <chrono>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "favorites/server/cls_kv_favo_get.h"
#include "common/ui/display_check.h"
#include "favorites/server/favo_get_adaptor.h"
#include "favorites/server/frm_kv_favo_get_widget.h"
#include "favorites/server/server_lifetime.h"

namespace {

constexpr const char* kUsage =
    "使い方: KVFavoget [--idle-seconds 秒数]\n"
    "  セッションバスに KVFavoget.clsKVFavoGet を登録し、/clsKVFavoGet の\n"
    "  KVFavoget._clsKVFavoGet.KVFavoGet / KVFavoGetAfter の呼び出しを待ちます。\n"
    "  通常はバスの起動機能（.service ファイル）から起動されます。\n"
    "  --idle-seconds N  呼び出しが N 秒ないと終了します（既定 300）。\n";

}  // namespace

int main(int argc, char** argv) {
  std::chrono::milliseconds idleTime = kv::favoget::ServerLifetime::kDefaultIdleTime;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--idle-seconds" && i + 1 < argc) {
      try {
        std::size_t used = 0;
        const std::string value = argv[++i];
        const long seconds = std::stol(value, &used);
        if (used != value.size() || seconds <= 0) throw std::invalid_argument(value);
        idleTime = std::chrono::seconds(seconds);
        continue;
      } catch (const std::exception&) {
        std::cerr << "KVFavoget: --idle-seconds には正の整数を指定してください\n" << kUsage;
        return 2;
      }
    }
    std::cerr << "KVFavoget: 不明な引数です: " << arg << '\n' << kUsage;
    return 2;
  }

  // Without a display the server runs on the core event loop alone and
  // never creates a window.
  const bool withWindows = kv::hasDisplay(kv::processDisplayEnvironment());
  std::unique_ptr<QCoreApplication> app;
  if (withWindows) {
    auto guiApp = std::make_unique<QApplication>(argc, argv);
    guiApp->setQuitOnLastWindowClosed(false);
    app = std::move(guiApp);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }

  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::cerr << "KVFavoget: セッションバスに接続できません: " << bus.lastError().message().toStdString() << '\n';
    return 1;
  }

  kv::favoget::clsKVFavoGet object(kv::favoget::generatorRun());
  std::unique_ptr<kv::favoget::FrmKVFavoGetWidget> window;
  if (withWindows) window = std::make_unique<kv::favoget::FrmKVFavoGetWidget>(object.frmKVFavoGet());
  new kv::favoget::FavoGetAdaptor(&object);  // owned by object

  // The object first, then the name: a call the bus queued while starting
  // us must find the object there.
  if (!bus.registerObject(kv::favoget::kObjectPath, &object)) {
    std::cerr << "KVFavoget: " << kv::favoget::kObjectPath << " を登録できません\n";
    return 1;
  }
  if (!bus.registerService(kv::favoget::kBusName)) {
    std::cerr << "KVFavoget: バス名 " << kv::favoget::kBusName
              << " を取得できません（既に起動しています）: " << bus.lastError().message().toStdString() << '\n';
    return 1;
  }

  kv::favoget::ServerLifetime lifetime(bus, object, idleTime);
  QObject::connect(&lifetime, &kv::favoget::ServerLifetime::quit, app.get(), &QCoreApplication::quit,
                   Qt::QueuedConnection);
  const int code = app->exec();
  window.reset();
  return code;
}
