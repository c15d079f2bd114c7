#pragma once

#include <cstdint>

// The one shared uniform generator. Only the runtime seeds it (tests, --seed); game code only
// draws. The mapping from raw bits to ranges is our own, so a seed gives the same draws with
// every standard library.
class Random {
public:
    // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive], both ends reachable.
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float Value();

    static void Seed(uint64_t seed);
    static void SeedFromEntropy();

private:
    static uint32_t Next();
};
