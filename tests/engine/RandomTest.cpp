#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace scoop {
namespace {

std::vector<uint32_t> Draws(Random::Generator g, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(g.Next());
    return out;
}

uint32_t Rotr(uint32_t x, int k) { return (x >> k) | (x << (32 - k)); }

// A generator whose next raw draw is `value`: the output only depends on s[1]
// (rotl(s1 * 5, 7) * 9), and 5 and 9 are invertible modulo 2^32.
Random::Generator GeneratorAbout(uint32_t value) {
    constexpr uint32_t kInverse9 = 0x38E38E39u;
    constexpr uint32_t kInverse5 = 0xCCCCCCCDu;
    Random::Generator g(0);
    g.s[1] = Rotr(value * kInverse9, 7) * kInverse5;
    return g;
}

TEST(Random, SameSeedSameSequence) {
    for (uint64_t seed : {0ull, 1ull, 42ull, 0xFFFFFFFFFFFFFFFFull}) {
        EXPECT_EQ(Draws(Random::Generator(seed), 50), Draws(Random::Generator(seed), 50)) << seed;
    }
    // The process-wide generator restarts its sequence on every InitState.
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    const float firstValue = Random::Value();
    Random::InitState(7);
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, second);
    EXPECT_EQ(Random::Value(), firstValue);
}

TEST(Random, DifferentSeedsDiffer) {
    // Neighbouring seeds (the usual case: 1, 2, 3...) must not share any early draw.
    std::set<uint32_t> seen;
    for (uint64_t seed = 0; seed < 200; ++seed)
        for (uint32_t v : Draws(Random::Generator(seed), 4)) seen.insert(v);
    EXPECT_EQ(seen.size(), 800u);
    EXPECT_NE(Draws(Random::Generator(1ull << 32), 8), Draws(Random::Generator(0), 8));  // high bits count
}

TEST(Random, GeneratorFixtureProducesTheRequestedDraw) {
    for (uint32_t v : {0u, 1u, 0xFFFFFFFFu, 0x12345678u}) EXPECT_EQ(GeneratorAbout(v).Next(), v);
}

TEST(Random, IntRangeStaysInsideAndHitsEveryValue) {
    struct Case {
        int min, max;
    };
    const std::vector<Case> cases = {{0, 5}, {-3, 3}, {10, 11}, {-7, -2}, {0, 2}};
    Random::Generator g(123);
    for (const Case& c : cases) {
        std::set<int> hit;
        for (int i = 0; i < 2000; ++i) {
            const int v = g.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            hit.insert(v);
        }
        EXPECT_EQ(hit.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST(Random, IntRangeEndsOfTheRawDraw) {
    // The extreme raw draws still map inside the range, including the full int range.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    EXPECT_EQ(GeneratorAbout(0).Range(-3, 3), -3);
    EXPECT_EQ(GeneratorAbout(0xFFFFFFFFu).Range(-3, 3), 2);
    EXPECT_EQ(GeneratorAbout(0).Range(kMin, kMax), kMin);
    EXPECT_EQ(GeneratorAbout(0xFFFFFFFFu).Range(kMin, kMax), kMax - 1);
}

TEST(Random, EmptyIntRangeReturnsMin) {
    Random::Generator g(5);
    EXPECT_EQ(g.Range(4, 4), 4);
    EXPECT_EQ(g.Range(4, 1), 4);
    EXPECT_EQ(g.Range(-2, -9), -2);
    Random::InitState(5);
    EXPECT_EQ(Random::Range(3, 3), 3);
}

TEST(Random, FloatRangeStaysInBounds) {
    struct Case {
        float min, max;
    };
    const std::vector<Case> cases = {{0.0f, 1.0f}, {-0.1f, 0.2f}, {-1.1f, 0.3f}, {5.0f, 5.0f}, {-100.0f, -99.0f}};
    Random::Generator g(99);
    for (const Case& c : cases) {
        float lowest = c.max, highest = c.min;
        for (int i = 0; i < 5000; ++i) {
            const float v = g.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // Spread over the range, not stuck at one end.
        const float span = c.max - c.min;
        EXPECT_LE(lowest, c.min + 0.01f * span);
        EXPECT_GE(highest, c.max - 0.01f * span);
    }
    Random::InitState(3);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, FloatRangeExtremeDrawsStayInBounds) {
    // The largest raw draw is u = 1, and min + (max - min) * 1 rounds past max for some ranges
    // (-0.1 .. 0.2 gives 0.200000018 unclamped).
    for (float lo : {-0.1f, -1.1f, 0.1f, -100.0f}) {
        for (float hi : {0.2f, 0.3f, 0.7f, 1e-3f}) {
            const float top = GeneratorAbout(0xFFFFFFFFu).Range(lo, hi);
            EXPECT_LE(top, std::max(lo, hi)) << lo << ".." << hi;
            EXPECT_NEAR(top, hi, 1e-5f * std::fabs(hi - lo)) << lo << ".." << hi;
            EXPECT_EQ(GeneratorAbout(0).Range(lo, hi), lo) << lo << ".." << hi;
        }
    }
    // Reversed bounds stay between them too.
    const float v = GeneratorAbout(0xFFFFFFFFu).Range(0.2f, -0.1f);
    EXPECT_GE(v, -0.1f);
    EXPECT_LE(v, 0.2f);
}

}  // namespace
}  // namespace scoop
