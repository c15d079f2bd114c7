#include "engine/render/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Every board cell left of or below the world origin bursts at a negative position, and a
// stray object may sit anywhere: the burst's seed comes from the position either way.
TEST(ParticleSystem, BurstsAtNegativeHugeAndNonFinitePositionsAreFullAndFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    World world;
    for (const Vec3 position :
         {Vec3{-3.52f, -2.02f, 0}, Vec3{-1e30f, 4e30f, 0}, Vec3{inf, -inf, 0}}) {
        GameObject& object = world.CreateObject("Burst");
        object.SetPosition(position);
        auto burst = object.AddComponent<ParticleSystem>();
        ASSERT_EQ(burst->Particles().size(), static_cast<size_t>(burst->burstCount));
        for (const auto& particle : burst->Particles()) {
            EXPECT_TRUE(std::isfinite(particle.velocity.x) && std::isfinite(particle.velocity.y));
            EXPECT_TRUE(std::isfinite(particle.lifetime) && particle.lifetime > 0);
        }
    }
}

} // namespace
