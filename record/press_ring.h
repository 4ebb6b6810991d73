#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "record/press.h"

namespace record {

// The presses a record keeps: the last kCapacity, in storage taken at start, so that
// keeping a press never allocates inside the engine's reads and a day of heavy use cannot
// grow the program without end. Presses are found by their number.
class PressRing {
 public:
  static constexpr std::size_t kCapacity = 1 << 16;

  PressRing() { presses_.reserve(kCapacity); }

  std::size_t size() const { return presses_.size(); }
  bool empty() const { return presses_.empty(); }
  // The number the next press gets.
  std::uint64_t nextNumber() const { return nextNumber_; }
  // The number of the oldest press kept; nextNumber() when none is.
  std::uint64_t firstNumber() const { return nextNumber_ - presses_.size(); }
  // Presses before the oldest kept ones went to make room.
  bool wrapped() const { return firstNumber() > 1; }

  // Null for a number not kept.
  Press* find(std::uint64_t number) {
    if (number < firstNumber() || number >= nextNumber_) return nullptr;
    return &presses_[(oldest_ + (number - firstNumber())) % kCapacity];
  }
  const Press* find(std::uint64_t number) const {
    return const_cast<PressRing*>(this)->find(number);
  }

  // Numbers it, keeps it, and gives the press it replaced, if any, so that figures can let
  // it go too.
  template <typename Replaced>
  Press& push(Press press, Replaced replaced) {
    press.number = nextNumber_++;
    if (presses_.size() < kCapacity) return presses_.emplace_back(press);
    Press& slot = presses_[oldest_];
    replaced(std::as_const(slot));
    slot = press;
    oldest_ = (oldest_ + 1) % kCapacity;
    return slot;
  }

  // Oldest first: the presses before the storage's end, then those after its start.
  std::array<std::span<const Press>, 2> inOrder() const {
    const std::span<const Press> all(presses_);
    return {all.subspan(oldest_), all.first(oldest_)};
  }

  // Numbering starts again from 1.
  void clear() {
    presses_.clear();
    oldest_ = 0;
    nextNumber_ = 1;
  }

 private:
  std::vector<Press> presses_;
  std::size_t oldest_ = 0;
  std::uint64_t nextNumber_ = 1;
};

}  // namespace record
