#pragma once
// The engine run's random numbers: seeded, so the same run gives the same
// numbers (headless runs and replays rely on it).

#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x2545F4914F6CDD1DULL) { Seed(seed); }
  void Seed(std::uint64_t seed) { state_ = seed ? seed : 1; }

  /// 32 random bits.
  std::uint32_t Next() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1DULL) >> 32);
  }
  /// A float in [0, 1).
  float Value() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
  /// A float in [min, max).
  float Range(float min, float max) { return min + (max - min) * Value(); }
  /// An int in [min, max) (min when the range is empty).
  int Range(int min, int max) {
    if (max <= min) return min;
    return min + static_cast<int>(Next() % static_cast<std::uint32_t>(max - min));
  }

 private:
  std::uint64_t state_;
};

}  // namespace eng
