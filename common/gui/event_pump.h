#pragma once
// EventPump: lets pending window events run, at most once every 20 ms. Long
// operations call it once per record, so a scan of a million records is not
// slowed by it while the progress window still repaints and its cancel
// button answers. A call between two runs costs one read of a coarse clock.
//
// UI thread only.

#include <chrono>
#include <functional>

namespace kv::gui {

class EventPump {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Clock = TimePoint (*)();  // a plain pointer: it is called on every pump()
  using Runner = std::function<void()>;

  static constexpr std::chrono::milliseconds kInterval{20};

  // The process's coarse monotonic clock and QCoreApplication::processEvents.
  EventPump();
  // For tests: any clock and any way of running the events.
  EventPump(Clock clock, Runner runEvents);

  // Runs the events when kInterval has passed since they last finished
  // running (the first call always runs them).
  void pump();
  // Runs them now (a window was just shown and must paint).
  void pumpNow();

  long runs() const { return runs_; }

 private:
  Clock clock_;
  Runner runEvents_;
  TimePoint lastRun_{};
  bool ranOnce_ = false;
  long runs_ = 0;
};

}  // namespace kv::gui
