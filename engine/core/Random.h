#pragma once

#include <cstdint>

namespace scoop {

// The engine's random numbers. One process-wide generator, seeded by --seed, so a run is
// reproducible; the generator is our own (xoshiro128**) so every platform draws the same values.
class Random {
public:
    static void InitState(uint64_t seed);

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float Value();

    // The raw generator, for code that wants a stream of its own.
    struct Generator {
        uint32_t s[4];
        explicit Generator(uint64_t seed = 0);
        uint32_t Next();
        int Range(int minInclusive, int maxExclusive);
        float Range(float minInclusive, float maxInclusive);
    };
    // The process-wide generator as it stands (a replay's state digest reads it, and a replay
    // that starts between two levels sets it).
    static const Generator& State();
    static void SetState(const Generator& generator);
};

}  // namespace scoop
