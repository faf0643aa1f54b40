// What letting events run costs a long operation: 1,000,000 doEvents() calls
// through the Ui interface on the window programs' QtUi (events run at most
// every 20 ms) against the same calls on ScriptedUi, which only counts them
// (the floor: a virtual call). Prints both, the ratio and how often the
// events really ran. Offscreen unless QT_QPA_PLATFORM says otherwise.
//   do_events_bench [ROUNDS]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_support.h"
#include "common/gui/gui_application.h"
#include "common/gui/qt_ui.h"
#include "common/ui/scripted_ui.h"

namespace {

constexpr long kCalls = 1000000;

double timeCalls(kv::Ui& ui) {
  return kv::bench::cpuSeconds([&] {
    for (long call = 0; call < kCalls; ++call) ui.doEvents();
  });
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  kv::gui::GuiApplication app(argc, argv, QStringLiteral("do_events_bench"));
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

  kv::gui::StartupWindow progress(QStringLiteral("do_events_bench"), QStringLiteral("1.0.0"));
  kv::gui::QtUi qtUi(QStringLiteral("do_events_bench"), progress);
  qtUi.progressShow();
  kv::ScriptedUi scripted;

  std::vector<double> qt, floor;
  for (int round = 0; round < rounds; ++round) {
    qt.push_back(timeCalls(qtUi));
    floor.push_back(timeCalls(scripted));
  }
  const double qtSeconds = median(qt), floorSeconds = median(floor);
  std::printf("do_events_bench: %ld doEvents() calls, %d rounds, median processor time\n", kCalls, rounds);
  std::printf("QtUi %.2f ms (%.1f ns a call, events ran %ld times in all)   ScriptedUi %.2f ms   ratio %.2f\n",
              qtSeconds * 1e3, qtSeconds * 1e9 / kCalls, qtUi.eventPump().runs(), floorSeconds * 1e3,
              qtSeconds / floorSeconds);
  return 0;
}
