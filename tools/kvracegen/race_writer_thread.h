#pragma once
// Writes the simulated races on a thread of its own, in the order they were
// posted, so the simulation of the next days runs while SQLite inserts the
// last ones. One thread writes, so the files come out byte for byte the same.

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "tools/kvracegen/race_table_writer.h"

namespace kv::racegen {

struct WriteJob {
  SimulatedRace race;
  RaceState state;
  bool today = false;  // today's tables instead of the past ones
};

class RaceWriterThread {
 public:
  RaceWriterThread(RaceTableWriter& past, RaceTableWriter& today, std::size_t capacity = 256);
  ~RaceWriterThread();
  RaceWriterThread(const RaceWriterThread&) = delete;
  RaceWriterThread& operator=(const RaceWriterThread&) = delete;

  // Queues a race, waiting while the queue is full. Rethrows a failure of
  // the writer.
  void post(WriteJob job);
  // Waits until every queued race is written and stops the thread.
  // Rethrows a failure of the writer.
  void close();

 private:
  void loop();
  void rethrowFailure();

  RaceTableWriter& past_;
  RaceTableWriter& today_;
  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<WriteJob> queue_;
  bool closing_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace kv::racegen
