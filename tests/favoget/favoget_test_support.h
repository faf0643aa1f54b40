#pragma once
// A stand-in for the generator run that records what each run saw and lets
// a test act in the middle of a run (press 中止, make a second call); the
// real bus clients the bus tests call the server with.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "favorites/server/cls_kv_favo_get.h"
#include "favorites/server/favo_get_adaptor.h"
#include "favorites/server/server_state.h"

namespace kv::favoget::test {

struct RunRecord {
  favorites::ServerRunSettings settings;
  bool busyDuringRun = false;
  bool cancelledAtStart = false;
  bool windowShown = false;
};

class FakeRun {
 public:
  // What the run does between its start and its result (serves events,
  // calls the server again ...). Returns the run's result.
  std::function<bool(favorites::ServerProgress&)> body = [](favorites::ServerProgress&) { return true; };
  // The window the run should find shown (set by the test).
  const FrmKVFavoGet* window = nullptr;
  std::vector<RunRecord> runs;

  clsKVFavoGet::RunFunction function() {
    return [this](const TrimmedCatalog&, const favorites::ServerRunSettings& settings, favorites::ServerProgress& progress) {
      RunRecord record;
      record.settings = settings;
      record.busyDuringRun = serverState().blnBusy;
      record.cancelledAtStart = progress.cancelled();
      record.windowShown = window && window->isVisible();
      runs.push_back(record);
      return body(progress);
    };
  }
};

// Serves events until done() holds; gives up after a generous bound so a
// broken server fails the test instead of hanging it.
inline bool serveEventsUntil(const std::function<bool()>& done, int boundMs = 20000) {
  QDeadlineTimer deadline(boundMs);
  QTimer wake;  // sleeps between events, but looks at done() now and then
  wake.start(20);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// An object published on the session bus under the server's name and path,
// with its adaptor, for as long as this lives.
class PublishedObject {
 public:
  explicit PublishedObject(clsKVFavoGet& object) {
    new FavoGetAdaptor(&object);  // owned by the object
    QDBusConnection bus = QDBusConnection::sessionBus();
    published = bus.registerObject(kObjectPath, &object) && bus.registerService(kBusName);
    if (!published) error = bus.lastError().message().toStdString();
  }
  ~PublishedObject() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(kBusName);
    bus.unregisterObject(kObjectPath);
  }
  PublishedObject(const PublishedObject&) = delete;
  PublishedObject& operator=(const PublishedObject&) = delete;

  bool published = false;
  std::string error;
};

struct ClientResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A bus client process (gdbus, busctl, dbus-send) whose end is awaited while
// this process keeps serving the bus (a blocking wait would leave the
// client's call unanswered).
class Client {
 public:
  Client(const QString& program, const QStringList& arguments) { process_.start(program, arguments); }
  bool finished() const { return process_.state() == QProcess::NotRunning; }
  ClientResult wait() {
    if (!serveEventsUntil([&] { return finished(); })) process_.kill();
    process_.waitForFinished();
    return {process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1,
            process_.readAllStandardOutput().trimmed().toStdString(),
            process_.readAllStandardError().trimmed().toStdString()};
  }

 private:
  QProcess process_;
};

inline QStringList gdbusCall(const QString& method, const QStringList& args) {
  return QStringList{"call", "--session", "-d", kBusName, "-o", kObjectPath, "-m",
                     QString(kInterfaceName) + "." + method} +
         args;
}

inline QStringList busctlCall(const QString& method, const QString& signature, const QStringList& args) {
  return QStringList{"--user", "call", kBusName, kObjectPath, kInterfaceName, method, signature} + args;
}

}  // namespace kv::favoget::test
