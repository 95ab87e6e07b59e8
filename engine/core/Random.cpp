/*
 * Produces repeatable random numbers from a 128-bit state that a 64-bit seed fills. Both Range
 * methods take one draw from Next and scale it, and the static functions forward to one
 * process-wide generator. The sequence depends on the order and number of draws, so an added or
 * dropped draw shifts every later value.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace scoop {
namespace {

// Advances x in place, so a second call on the same variable gives the next value.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Seeded with 0 until InitState or SetState replaces it.
Random::Generator& Global() {
    static Random::Generator g(0);
    return g;
}

}  // namespace

// The two words come from different inputs to a one-to-one mixing, so they cannot both be zero. An
// all-zero state would make Next return 0 for ever.
Random::Generator::Generator(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x);
    uint64_t b = SplitMix(x);
    s[0] = static_cast<uint32_t>(a);
    s[1] = static_cast<uint32_t>(a >> 32);
    s[2] = static_cast<uint32_t>(b);
    s[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::Generator::Next() {
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Generator::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw and leaves the state as it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Taken in 64 bits because the width can exceed an int. For Range(0, 6), a draw of 2147483648
    // gives (2147483648 * 6) >> 32 = 3.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw unbiased enough for game use and needs one draw.
    const uint64_t r = (static_cast<uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r));
}

float Random::Generator::Range(float minInclusive, float maxInclusive) {
    // 24 bits fit a float exactly, and dividing by the largest such value lets u reach both 0 and
    // 1.
    const float u = static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
    const float value = minInclusive + (maxInclusive - minInclusive) * u;
    // Rounding can land an ulp past the far end (u = 1 with -0.1..0.2 gives 0.200000018).
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    return std::clamp(value, lo, hi);
}

void Random::InitState(uint64_t seed) { Global() = Generator(seed); }
// A reference to the live generator: copy it to keep a moment's state.
const Random::Generator& Random::State() {
    return Global();
}
void Random::SetState(const Generator& generator) {
    Global() = generator;
}
int Random::Range(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return Global().Range(minInclusive, maxInclusive); }
float Random::Value() { return Global().Range(0.0f, 1.0f); }

}  // namespace scoop
