#include "common/gui/event_pump.h"

#include <time.h>

#include <QCoreApplication>

namespace kv::gui {
namespace {

// The kernel's tick-resolution clock (a few ms): ample for a 20 ms interval
// and several times cheaper to read than the precise one.
EventPump::TimePoint coarseNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return EventPump::TimePoint(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

}  // namespace

EventPump::EventPump() : EventPump(coarseNow, [] { QCoreApplication::processEvents(); }) {}

EventPump::EventPump(Clock clock, Runner runEvents) : clock_(clock), runEvents_(std::move(runEvents)) {}

void EventPump::pump() {
  if (ranOnce_ && clock_() - lastRun_ < kInterval) return;
  pumpNow();
}

void EventPump::pumpNow() {
  ++runs_;
  runEvents_();
  // Measured from the end of the run: slow events still leave the
  // operation its interval.
  lastRun_ = clock_();
  ranOnce_ = true;
}

}  // namespace kv::gui
