#pragma once
// A stand-in for the generator run that records what each run saw and lets
// a test act in the middle of a run (press 中止, make a second call).

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "favorites/server/cls_kv_favo_get.h"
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

}  // namespace kv::favoget::test
