#pragma once
#include <cstdint>

namespace platform {

// Seedable uniform random numbers (xoshiro256**), the same sequence for a seed on every machine.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextU64();
  float Value();                           // [0, 1]
  int Range(int min, int max_exclusive);   // min when the range is empty
  float Range(float min, float max);       // [min, max]

 private:
  uint64_t s_[4];
};

}  // namespace platform
