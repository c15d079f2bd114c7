#include "engine/render/ParticleBursts.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/ParticleExpectations.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A ParticleSystem of its own at `at`, configured before its creation hook plays it.
Handle<ParticleSystem> OwnSystem(World& world, Vec3 at, const ParticleBurst::Settings& s) {
    GameObject& object = world.CreateObject("Own");
    object.SetPosition(at);
    Handle<ParticleSystem> system;
    world.WithinBuild([&] {
        system = object.AddComponent<ParticleSystem>();
        system->burstCount = s.count;
        system->startSpeedMin = s.speedMin;
        system->startSpeedMax = s.speedMax;
        system->startLifetimeMin = s.lifetimeMin;
        system->startLifetimeMax = s.lifetimeMax;
        system->gravity = s.gravity;
    });
    return system;
}

} // namespace

// Bursts of one list, made frames apart at different places with different settings, show the
// shards systems of their own would, whether read once in a while or first long after the
// burst, and one living longer than the list keeps frame times for; once every shard is gone
// the bursts stay for the rest of their life with none, then leave the list.
TEST(ParticleBurstsTest, EachBurstIsASystemOfItsOwnAndLeavesWhenItsLifeEnds) {
    World world;
    auto bursts = world.CreateObject("Bursts").AddComponent<ParticleBursts>();
    const auto red = std::make_shared<Texture>(2, 2, "red");
    const auto blue = std::make_shared<Texture>(2, 2, "blue");
    ParticleBurst::Settings slow;
    slow.speedMin *= 0.4f;
    slow.speedMax *= 0.4f;
    slow.lifetimeMin *= 0.4f;
    slow.lifetimeMax *= 0.4f;
    slow.count = 9;
    ParticleBurst::Settings lasting;
    lasting.lifetimeMin = 5.0f;
    lasting.lifetimeMax = 6.5f;
    lasting.gravity = 0.5f;
    lasting.count = 5;
    const Vec3 first{1.5f, -2.25f, 0};
    const Vec3 second{-3.0f, 0.75f, 0};
    std::vector<Handle<ParticleSystem>> own;
    int checked = 0;
    for (int frame = 0; frame < 420; ++frame) {
        if (frame == 0) {
            bursts->Emit(first, {}, red, 9.0f);
            own.push_back(OwnSystem(world, first, {}));
        }
        if (frame == 5) {
            bursts->Emit(second, slow, blue, 9.0f);
            own.push_back(OwnSystem(world, second, slow));
            bursts->Emit(first, lasting, red, 9.0f);
            own.push_back(OwnSystem(world, first, lasting));
        }
        world.RunFrame(VaryingFrameTime(frame));
        for (const auto& system : own)
            (void)system->Particles();
        if (frame % 6 != 0)
            continue;
        ASSERT_EQ(bursts->Count(), own.size());
        for (size_t i = 0; i < own.size(); ++i) {
            if (i == 1 && frame < 30)
                continue;
            SCOPED_TRACE(testing::Message() << "frame " << frame << " burst " << i);
            ExpectSameParticles(bursts->Particles(i), own[i]->Particles());
            checked += own[i]->Particles().empty() ? 0 : 1;
        }
    }
    EXPECT_GT(checked, 50);
    ASSERT_EQ(bursts->Count(), 3u);
    EXPECT_EQ(bursts->TextureOf(0), red);
    EXPECT_EQ(bursts->TextureOf(1), blue);
    for (size_t i = 0; i < bursts->Count(); ++i)
        EXPECT_TRUE(bursts->Particles(i).empty());
    world.RunFrame(9.0f);
    EXPECT_EQ(bursts->Count(), 0u);
}

// Bursts leave when their own life ends, whether lives end in the order the bursts were made
// or not, and the ones still living keep their textures and shards.
TEST(ParticleBurstsTest, EachBurstLeavesWhenItsOwnLifeEnds) {
    World world;
    auto bursts = world.CreateObject("Bursts").AddComponent<ParticleBursts>();
    const float lives[] = {0.5f, 0.5f, 3.0f, 1.0f, 0.5f, 2.0f, 1.0f};
    std::vector<std::shared_ptr<Texture>> textures;
    ParticleBurst::Settings lasting;
    lasting.lifetimeMin = lasting.lifetimeMax = 10.0f;
    for (const float life : lives) {
        textures.push_back(std::make_shared<Texture>(1, 1, "burst"));
        bursts->Emit({0, 0, 0}, lasting, textures.back(), life);
    }
    const struct {
        float until;
        std::vector<size_t> left;
    } steps[] = {
        {0.25f, {0, 1, 2, 3, 4, 5, 6}},
        {0.75f, {2, 3, 5, 6}},
        {1.5f, {2, 5}},
        {2.5f, {2}},
        {3.5f, {}},
    };
    double now = 0;
    for (const auto& step : steps) {
        world.RunFrame(static_cast<float>(step.until - now));
        now = step.until;
        SCOPED_TRACE(step.until);
        ASSERT_EQ(bursts->Count(), step.left.size());
        for (size_t i = 0; i < step.left.size(); ++i) {
            EXPECT_EQ(bursts->TextureOf(i), textures[step.left[i]]);
            EXPECT_EQ(bursts->Particles(i).size(), static_cast<size_t>(lasting.count));
        }
    }
}
