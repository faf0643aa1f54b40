#include "favorites/server/server_lifetime.h"

#include "favorites/server/cls_kv_favo_get.h"
#include "favorites/server/server_state.h"

namespace kv::favoget {

ServerLifetime::ServerLifetime(QDBusConnection bus, clsKVFavoGet& object, std::chrono::milliseconds idleTime)
    : bus_(std::move(bus)) {
  idleTimer_.setSingleShot(true);
  idleTimer_.setInterval(idleTime);
  connect(&idleTimer_, &QTimer::timeout, this, [this] {
    if (!serverState().blnBusy) requestQuit();
  });
  connect(&object, &clsKVFavoGet::callStarted, this, &ServerLifetime::onCallStarted);
  connect(&object, &clsKVFavoGet::becameIdle, this, &ServerLifetime::onIdle);

  // The bus library reports a lost connection as this local signal, but Qt
  // (6.4) keeps it to itself; a cheap look at the connection every second
  // is what notices the end of the session there.
  bus_.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
               QStringLiteral("Disconnected"), this, SLOT(busDisconnected()));
  connectionCheck_.setInterval(std::chrono::seconds(1));
  connect(&connectionCheck_, &QTimer::timeout, this, [this] {
    if (!bus_.isConnected()) busDisconnected();
  });
  connectionCheck_.start();
  idleTimer_.start();
}

void ServerLifetime::busDisconnected() {
  connectionCheck_.stop();
  idleTimer_.stop();
  if (serverState().blnBusy) {
    quitRequested_ = true;  // onIdle quits once the run has ended
    return;
  }
  requestQuit();
}

void ServerLifetime::onCallStarted() { idleTimer_.stop(); }

void ServerLifetime::onIdle() {
  if (serverState().blnBusy) return;
  if (quitRequested_) {
    requestQuit();
    return;
  }
  idleTimer_.start();
}

void ServerLifetime::requestQuit() {
  quitRequested_ = true;
  emit quit();
}

}  // namespace kv::favoget
