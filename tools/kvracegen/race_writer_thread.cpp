/*
 * Passes simulated races from the posting thread to one background thread through a bounded queue.
 * post() appends at the back, loop() takes from the front, and both wait on the same condition
 * variable. An exception from a write ends the loop and is kept, for post() or close() to throw
 * again.
 */
#include "tools/kvracegen/race_writer_thread.h"

namespace kv::racegen {

RaceWriterThread::RaceWriterThread(RaceTableWriter& past, RaceTableWriter& today, std::size_t capacity)
    : past_(past), today_(today), capacity_(capacity), thread_([this] { loop(); }) {}

RaceWriterThread::~RaceWriterThread() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void RaceWriterThread::rethrowFailure() {
  if (failure_) std::rethrow_exception(failure_);
}

void RaceWriterThread::post(WriteJob job) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < capacity_ || failure_; });
  rethrowFailure();
  queue_.push_back(std::move(job));
  lock.unlock();
  changed_.notify_all();
}

void RaceWriterThread::close() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  rethrowFailure();
}

void RaceWriterThread::loop() {
  for (;;) {
    WriteJob job;
    {
      std::unique_lock lock(mutex_);
      // closing_ alone does not stop the thread: with three jobs still queued, all three are taken
      // first and the return follows on the empty queue.
      changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    changed_.notify_all();
    try {
      (job.today ? today_ : past_).write(job.race, job.state);
    } catch (...) {
      std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
      // A producer waiting on a full queue is woken through failure_, so it throws instead of
      // queueing.
      queue_.clear();
      changed_.notify_all();
      return;
    }
  }
}

}  // namespace kv::racegen
