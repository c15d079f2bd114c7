/*
 * Drives an Animator with the two panel clips through a real World, frame by frame, and checks the
 * state it reports and the pose it gives the object. The fixture adds both states but plays none,
 * so each test begins without a current state. Time moves only through Frames, which makes the
 * expected clip positions exact multiples of FRAME.
 */
#include "engine/widgets/Animator.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/widgets/CanvasGroup.h"

#include <gtest/gtest.h>

namespace {

constexpr float FRAME = 1.0f / 60;

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        animator = object.AddComponent<Animator>();
        animator->AddState(AnimatorState::PanelShow());
        animator->AddState(AnimatorState::PanelHide());
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.RunFrame(FRAME);
    }

    World world;
    // Declared after world, which must exist before it can create the object.
    GameObject& object = world.CreateObject("Panel");
    Handle<Animator> animator;
};

TEST(AnimatorHashTest, IsAStableFnvHashUsableAtCompileTime) {
    // The hash of an empty string is the FNV offset basis, since no byte has been mixed in.
    static_assert(Animator::StringToHash("") == static_cast<int>(2166136261u));
    // FNV-1a by hand: the basis xor 0x61, times the prime 16777619, keeping the low 32 bits.
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_NE(Animator::StringToHash("Show"), Animator::StringToHash("Hide"));
}

TEST_F(AnimatorTest, HasNoStateUntilSomethingIsPlayed) {
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, 0);
    EXPECT_FALSE(info.IsName("Show"));
}

TEST_F(AnimatorTest, PlayReportsTheNewStateAtOnceAndTimeRunsWithTheFrames) {
    animator->Play("Show");
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Show"));
    EXPECT_EQ(info.normalizedTime, 0);
    Frames(6);
    info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 6 * FRAME / AnimatorState::PANEL_CLIP_LENGTH, 1e-4f);
    EXPECT_TRUE(animator->IsPlaying());
    // 36 frames in all, 0.6 seconds, take the clip past its end; normalizedTime runs on above 1
    // instead of stopping there.
    Frames(30);
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    EXPECT_FALSE(animator->IsPlaying());
}

TEST_F(AnimatorTest, SpeedScalesTheClock) {
    animator->SetSpeed(0.5f);
    animator->Play("Show");
    Frames(6);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime,
                0.5f * 6 * FRAME / AnimatorState::PANEL_CLIP_LENGTH, 1e-4f);
}

TEST_F(AnimatorTest, PlayingTheCurrentStateGoesOnAndAnotherRestarts) {
    animator->Play("Show");
    Frames(3);
    const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // The hash names the same state as the string, so this is a repeat and the clock must not go
    // back to 0.
    animator->Play(Animator::StringToHash("Show"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    animator->Play("Hide");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hide"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(AnimatorTest, UnknownStateWarnsAndChangesNothing) {
    animator->Play("Show");
    animator->Play("Spin");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
    // SetUp cleared the log, so the last line comes from this test.
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Warning);
}

TEST_F(AnimatorTest, OnlyLayerZeroExists) {
    EXPECT_THROW(animator->GetCurrentAnimatorStateInfo(1), ArgumentOutOfRangeException);
}

TEST_F(AnimatorTest, PanelClipsFadeAndScaleAndTheRestPoseComesBackWhenSwitchedOff) {
    animator->Play("Show");
    // No frame has run yet: Play itself has to apply the first pose, or the panel would show at
    // full size and alpha until the next frame.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(object), 0);
    EXPECT_FLOAT_EQ(object.LocalScale().x, 0.9f);
    Frames(20);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(object), 1);
    EXPECT_FLOAT_EQ(object.LocalScale().x, 1);
    animator->Play("Hide");
    Frames(20);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(object), 0);
    // Hide has left the alpha at 0. Switching the object off and on must bring back the rest pose
    // and also forget the state, as no default state is set.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(object), 1);
    EXPECT_FLOAT_EQ(object.LocalScale().x, 1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
}

TEST_F(AnimatorTest, EnablingEntersTheDefaultStateFromTheStart) {
    animator->defaultState = "Show";
    // The component was enabled before defaultState was set, so it has to be enabled again for the
    // default to take effect.
    object.SetActive(false);
    object.SetActive(true);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Show"));
    EXPECT_EQ(info.normalizedTime, 0);
}

} // namespace
