#pragma once

#include "engine/render/ParticleBurst.h"

#include <gtest/gtest.h>

#include <vector>

// Frame times that vary, as a window's do.
inline float VaryingFrameTime(int frame) {
    return (frame % 3 == 0) ? 1.0f / 30 : (frame % 3 == 1 ? 1.0f / 60 : 1.0f / 144);
}

// Shards compared bit for bit: a read replays the recorded frame steps, so a late reader must
// see exactly what a reader of every frame saw.
inline void ExpectSameParticles(const std::vector<ParticleBurst::Particle>& a,
                                const std::vector<ParticleBurst::Particle>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position.x, b[i].position.x);
        EXPECT_EQ(a[i].position.y, b[i].position.y);
        EXPECT_EQ(a[i].velocity.y, b[i].velocity.y);
        EXPECT_EQ(a[i].rotation, b[i].rotation);
        EXPECT_EQ(a[i].size, b[i].size);
        EXPECT_EQ(a[i].age, b[i].age);
    }
}
