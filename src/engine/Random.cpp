/*
 * Draws every number from one process-wide Mersenne Twister. Its fixed starting seed makes runs
 * repeat the same sequence until Seed or SeedFromEntropy changes it.
 */
#include "engine/Random.h"

#include <random>

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}
} // namespace

uint32_t Random::Next() {
    return static_cast<uint32_t>(Generator()());
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened first, because the span between distant ints overflows an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely whatever the span.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw = Next();
    // For a span of 10 the limit is 4294967290, so the top 6 draws are redrawn.
    while (draw >= limit)
        draw = Next();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa; dividing by the largest draw makes 1 reachable.
    constexpr float LARGEST = static_cast<float>((1u << 24) - 1);
    return static_cast<float>(Next() >> 8) / LARGEST;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

void Random::Seed(uint64_t seed) {
    // Both halves go in, so seeds that differ only in the upper 32 bits still count as different
    // input.
    std::seed_seq sequence{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
    Generator().seed(sequence);
}

void Random::SeedFromEntropy() {
    std::random_device device;
    Seed((static_cast<uint64_t>(device()) << 32) | device());
}
