#include "tools/kvmdbmirror/row_pipeline.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace kv::mdbmirror {
namespace {

// Batches in flight: enough for the reader to run ahead while one is written.
constexpr int kBatchesInFlight = 4;

// The batches passed between the threads: empty ones go to the reader, full
// ones to the writer.
class BatchQueue {
 public:
  BatchQueue(std::size_t columns, std::size_t batchRows) {
    for (int i = 0; i < kBatchesInFlight; ++i) empty_.push_back(std::make_unique<RowBatch>(columns, batchRows));
  }

  // Thrown on the reading thread when the writer has given up.
  struct Abandoned {};

  // Reader: an empty batch, once one is free.
  std::unique_ptr<RowBatch> takeEmpty() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return abandoned_ || !empty_.empty(); });
    if (abandoned_) throw Abandoned{};
    auto batch = std::move(empty_.front());
    empty_.pop_front();
    return batch;
  }
  void pushFull(std::unique_ptr<RowBatch> batch) {
    std::lock_guard lock(mutex_);
    full_.push_back(std::move(batch));
    changed_.notify_all();
  }
  // Reader: no more batches, or the reason it stopped.
  void close(std::exception_ptr failure = nullptr) {
    std::lock_guard lock(mutex_);
    closed_ = true;
    failure_ = failure;
    changed_.notify_all();
  }

  // Writer: the next full batch; nullptr when the reader is done. Throws
  // what stopped the reader.
  std::unique_ptr<RowBatch> takeFull() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || !full_.empty(); });
    if (failure_) std::rethrow_exception(failure_);
    if (full_.empty()) return nullptr;
    auto batch = std::move(full_.front());
    full_.pop_front();
    return batch;
  }
  void giveBack(std::unique_ptr<RowBatch> batch) {
    batch->clear();
    std::lock_guard lock(mutex_);
    empty_.push_back(std::move(batch));
    changed_.notify_all();
  }
  // Writer: stop the reader (it throws Abandoned at its next batch).
  void abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<RowBatch>> empty_, full_;
  bool closed_ = false, abandoned_ = false;
  std::exception_ptr failure_;
};

// The reader's sink: fills a batch and hands it over when it is full.
class BatchingSink : public RowSink {
 public:
  explicit BatchingSink(BatchQueue& queue) : queue_(queue), batch_(queue.takeEmpty()) {}

  void null(int column) override { batch_->null(column); }
  void integer(int column, std::int64_t value) override { batch_->integer(column, value); }
  void real(int column, double value) override { batch_->real(column, value); }
  void text(int column, std::string_view utf8) override { batch_->text(column, utf8); }
  void bytes(int column, std::string_view data) override { batch_->bytes(column, data); }
  void endRow() override {
    batch_->endRow();
    if (batch_->full()) {
      queue_.pushFull(std::move(batch_));
      batch_ = queue_.takeEmpty();
    }
  }
  // Hands over the last, partly filled batch.
  void finish() {
    if (batch_->rows() > 0) queue_.pushFull(std::move(batch_));
  }

 private:
  BatchQueue& queue_;
  std::unique_ptr<RowBatch> batch_;
};

}  // namespace

long copyRows(std::size_t columns, std::size_t batchRows, const std::function<long(RowSink&)>& scan,
              const std::function<void(const RowBatch&)>& write) {
  BatchQueue queue(columns, batchRows);
  long rows = 0;
  std::thread reader([&] {
    try {
      BatchingSink sink(queue);
      rows = scan(sink);
      sink.finish();
      queue.close();
    } catch (const BatchQueue::Abandoned&) {
      queue.close();
    } catch (...) {
      queue.close(std::current_exception());
    }
  });
  try {
    while (auto batch = queue.takeFull()) {
      write(*batch);
      queue.giveBack(std::move(batch));
    }
  } catch (...) {
    queue.abandon();
    reader.join();
    throw;
  }
  reader.join();
  return rows;
}

}  // namespace kv::mdbmirror
