#pragma once
// When the server process ends. It is started by the bus on the first call,
// so nothing else would stop it: it quits when its bus connection goes away
// (the session ended; also keeps a test's bus from waiting on it) and after
// a spell with no calls and no run. A run under way is always finished
// first: the quit follows its end.

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace kv::favoget {

class clsKVFavoGet;

class ServerLifetime : public QObject {
  Q_OBJECT

 public:
  // Five minutes: long enough that a caller's series of calls finds the
  // server running, short enough not to hold the store's race files open
  // through the day.
  static constexpr std::chrono::seconds kDefaultIdleTime{300};

  // Watches bus and object; the idle time starts now.
  ServerLifetime(QDBusConnection bus, clsKVFavoGet& object, std::chrono::milliseconds idleTime);

  bool quitRequested() const { return quitRequested_; }

 signals:
  void quit();  // time to end the event loop

 private slots:
  void busDisconnected();

 private:
  void onCallStarted();
  void onIdle();
  void requestQuit();

  QDBusConnection bus_;
  QTimer idleTimer_;
  QTimer connectionCheck_;
  bool quitRequested_ = false;
};

}  // namespace kv::favoget
