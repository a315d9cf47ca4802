#pragma once
// The game's one seeded random source (PCG32). Same seed, same sequence, on
// every machine: gameplay never uses std::rand or std::random_device.
#include <cstdint>

namespace sq {

class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform integer in [minInclusive, maxExclusive); min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);
    float Value();  // [0, 1]

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace sq
