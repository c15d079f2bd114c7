#include "engine/render/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/ParticleExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// AfterBothBursts: nobody reads before the second burst, so both are drawn at that read.
enum class Reading { EveryFrame, AtCheckpoints, AfterBothBursts };

struct BurstRun {
    std::vector<std::vector<ParticleSystem::Particle>> checkpoints;
    size_t peak = 0;
    size_t burst = 0;
    bool emittingAtEnd = true;
};

// Two bursts, the second into the running first, then frames until every shard is gone. The
// object moves away and the speed changes right after the second burst: its shards keep what
// the burst saw.
BurstRun Play(Reading reading) {
    World world;
    auto burst = world.CreateObject("Burst").AddComponent<ParticleSystem>();
    BurstRun run;
    run.burst = static_cast<size_t>(burst->burstCount);
    for (int frame = 0; frame < 90; ++frame) {
        if (frame == 10) {
            burst->Play();
            burst->Object().SetPosition(Vec3{50, 50, 0});
            burst->startSpeedMax = 500;
        }
        world.RunFrame(VaryingFrameTime(frame));
        if (reading == Reading::EveryFrame)
            run.peak = std::max(run.peak, burst->Particles().size());
        if ((frame % 7 == 0 || frame == 11) && (reading != Reading::AfterBothBursts || frame >= 11))
            run.checkpoints.push_back(burst->Particles());
    }
    run.emittingAtEnd = burst->IsEmitting();
    return run;
}

} // namespace

// A reader that looks every frame and one that looks once in a while see the same shards.
TEST(ParticleSystemTest, ShardsReadOnceInAWhileAreTheShardsReadEveryFrame) {
    const BurstRun watched = Play(Reading::EveryFrame);
    const BurstRun unwatched = Play(Reading::AtCheckpoints);
    ASSERT_EQ(watched.checkpoints.size(), unwatched.checkpoints.size());
    for (size_t i = 0; i < watched.checkpoints.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameParticles(watched.checkpoints[i], unwatched.checkpoints[i]);
    }
    EXPECT_FALSE(watched.checkpoints[1].empty());
    EXPECT_EQ(watched.peak, watched.burst * 2);
    EXPECT_FALSE(watched.emittingAtEnd);
    EXPECT_FALSE(unwatched.emittingAtEnd);
    // Two frames after the second burst its shards are still close to where it was played.
    const auto& second = watched.checkpoints[2];
    ASSERT_EQ(second.size(), watched.burst * 2);
    for (size_t i = watched.burst; i < second.size(); ++i)
        EXPECT_LT(std::hypot(second[i].position.x, second[i].position.y), 1.0f) << i;

    const BurstRun late = Play(Reading::AfterBothBursts);
    const size_t skipped = watched.checkpoints.size() - late.checkpoints.size();
    for (size_t i = 0; i < late.checkpoints.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameParticles(watched.checkpoints[i + skipped], late.checkpoints[i]);
    }
    EXPECT_FALSE(late.emittingAtEnd);
}

TEST(ParticleSystemTest, ABurstAfterAllShardsAreGoneStartsAfresh) {
    World world;
    auto burst = world.CreateObject("Burst").AddComponent<ParticleSystem>();
    for (int frame = 0; frame < 90; ++frame)
        world.RunFrame(1.0f / 60);
    ASSERT_FALSE(burst->IsEmitting());
    burst->Object().SetPosition(Vec3{3, 4, 0});
    burst->Play();
    world.RunFrame(1.0f / 60);
    ASSERT_EQ(burst->Particles().size(), static_cast<size_t>(burst->burstCount));
    EXPECT_FLOAT_EQ(burst->Particles().front().age, 1.0f / 60);
    EXPECT_NEAR(burst->Particles().front().position.x, 3, 0.2f);
}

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
