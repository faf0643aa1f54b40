#pragma once
// A value per row stored as runs of equal values: a column whose rows all
// share one format costs one run, however many rows it has, and setting the
// row just appended to the value of the row above costs nothing.
//
// Rows are numbered from 0 without an upper end; rows never set hold the
// default. Callers keep rows at and beyond their row count at the default
// (truncate() does it), so rows added later start with the default.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace kv {

template <typename T>
class RunMap {
 public:
  explicit RunMap(T defaultValue = T{}) : default_(defaultValue), runs_{{0, defaultValue}} {}

  const T& defaultValue() const { return default_; }

  T at(std::uint32_t row) const { return runs_[runIndex(row)].value; }

  void set(std::uint32_t row, T value) {
    std::size_t i = runIndex(row);
    if (runs_[i].value == value) return;
    const T old = runs_[i].value;
    const bool endsHere = i + 1 < runs_.size() && runs_[i + 1].start == row + 1;
    // Open a run after `row` that keeps the old value, unless the next run
    // starts there already.
    if (!endsHere) runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, Run{row + 1, old});
    if (runs_[i].start == row) {
      runs_[i].value = value;
    } else {
      runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, Run{row, value});
      ++i;
    }
    mergeAround(i);
  }

  // Every row, and every row added later, holds value.
  void setAll(T value) {
    default_ = value;
    runs_.assign(1, Run{0, value});
  }

  // Maps every value, the default included (for rows now and later).
  template <typename Map>
  void transformAll(Map&& map) {
    default_ = map(default_);
    std::vector<Run> result;
    result.reserve(runs_.size());
    for (const Run& run : runs_) {
      const T value = map(run.value);
      if (result.empty() || !(result.back().value == value)) result.push_back(Run{run.start, value});
    }
    runs_ = std::move(result);
  }

  // Rows from rowCount on go back to the default.
  void truncate(std::uint32_t rowCount) {
    while (runs_.size() > 1 && runs_.back().start >= rowCount) runs_.pop_back();
    if (rowCount == 0) {
      runs_.assign(1, Run{0, default_});
    } else if (!(runs_.back().value == default_)) {
      runs_.push_back(Run{rowCount, default_});
    }
  }

  // Drops row `row`: every later row moves up by one.
  void eraseRow(std::uint32_t row) {
    for (std::size_t i = runs_.size(); i-- > 1 && runs_[i].start > row;) --runs_[i].start;
    // A run that covered only `row` now starts where its successor does.
    std::vector<Run> kept;
    kept.reserve(runs_.size());
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      if (i + 1 < runs_.size() && runs_[i + 1].start == runs_[i].start) continue;
      if (!kept.empty() && kept.back().value == runs_[i].value) continue;
      kept.push_back(runs_[i]);
    }
    runs_ = std::move(kept);
  }

  // Rows first … first + values.size() - 1 take the given values.
  void assign(std::uint32_t first, std::span<const T> values) {
    if (values.empty()) return;
    const std::uint32_t end = first + static_cast<std::uint32_t>(values.size());
    const T afterValue = at(end);
    std::vector<Run> result;
    result.reserve(runs_.size() + 2);
    auto push = [&result](std::uint32_t start, const T& value) {
      if (!result.empty() && result.back().value == value) return;
      result.push_back(Run{start, value});
    };
    for (const Run& run : runs_) {
      if (run.start >= first) break;
      push(run.start, run.value);
    }
    for (std::size_t k = 0; k < values.size(); ++k) push(first + static_cast<std::uint32_t>(k), values[k]);
    push(end, afterValue);
    for (const Run& run : runs_)
      if (run.start > end) push(run.start, run.value);
    runs_ = std::move(result);
  }

  // Values of rows first … first + count - 1.
  std::vector<T> values(std::uint32_t first, std::uint32_t count) const {
    std::vector<T> out;
    out.reserve(count);
    std::size_t i = runIndex(first);
    for (std::uint32_t row = first; row < first + count; ++row) {
      while (i + 1 < runs_.size() && runs_[i + 1].start <= row) ++i;
      out.push_back(runs_[i].value);
    }
    return out;
  }

  std::size_t runCount() const { return runs_.size(); }
  std::size_t memoryBytes() const { return runs_.capacity() * sizeof(Run); }

 private:
  struct Run {
    std::uint32_t start;
    T value;
  };

  // The run holding row: the last one starting at or before it.
  std::size_t runIndex(std::uint32_t row) const {
    if (runs_.back().start <= row) return runs_.size() - 1;  // the common case: the newest rows
    const auto it =
        std::upper_bound(runs_.begin(), runs_.end(), row, [](std::uint32_t r, const Run& run) { return r < run.start; });
    return static_cast<std::size_t>(it - runs_.begin()) - 1;
  }

  void mergeAround(std::size_t i) {
    if (i + 1 < runs_.size() && runs_[i + 1].value == runs_[i].value)
      runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    if (i > 0 && runs_[i - 1].value == runs_[i].value) runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  T default_;
  std::vector<Run> runs_;  // sorted by start; runs_[0].start == 0; neighbours differ
};

}  // namespace kv
