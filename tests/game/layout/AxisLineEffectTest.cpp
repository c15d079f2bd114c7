/*
 * Drives the dashed axis line frame by frame through its show wave, its hide fade and its
 * placement on a line. Show and Hide each do their first piece of work inside the call and the
 * rest in routines, one piece per frame, so the step counts below are exact and depend on FRAME.
 * The two cancel each other, and both work on the same 25 dashes, which are children of the effect
 * and are kept from one Show to the next.
 */
#include "game/layout/AxisLineEffect.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr Rgba GREEN{0, 1, 0, 1};

class AxisLineEffectTest : public testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        effect = world.CreateObject("AxisLine").AddComponent<AxisLineEffect>();
        // Routine steps read the frame time, which is 0 before the first frame.
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.RunFrame(FRAME);
    }

    // Returns copies, so a snapshot taken before a step can be compared with the colours after it.
    std::vector<Rgba> Colors() const {
        std::vector<Rgba> colors;
        for (const auto& tile : effect->Tiles())
            colors.push_back(tile->color);
        return colors;
    }

    World world;
    Handle<AxisLineEffect> effect;
};

} // namespace

TEST_F(AxisLineEffectTest, RunsTheWaveOneDashPerFrameAndSettlesExactlyOnTheColour) {
    effect->Show();
    ASSERT_EQ(effect->Tiles().size(), 25u);
    for (const auto& tile : effect->Tiles())
        EXPECT_EQ(tile->Object().Parent(), &effect->Object());

    // Dash 0 is already lit at frame 0, before any step, because Show starts it within the call.
    // Each step then lights one more, so dash 24 first shows at frame 24.
    for (int frame = 0; frame < 25; ++frame) {
        const std::vector<Rgba> colors = Colors();
        for (int i = 0; i < 25; ++i) {
            if (i <= frame)
                EXPECT_GT(colors[i].a, 0) << "dash " << i << " at frame " << frame;
            else
                EXPECT_EQ(colors[i], AxisLineEffect::WAVE_START_COLOR)
                    << "dash " << i << " at frame " << frame;
        }
        Step();
    }
    // With the last step of the loop this makes 15 frames since dash 24 was lit. The comparison is
    // exact, so the tween has to end on the colour itself and not merely near it.
    Step(14);
    for (const Rgba& color : Colors())
        EXPECT_EQ(color, GREEN);
    EXPECT_FALSE(effect->HasRunningRoutines());
}

TEST_F(AxisLineEffectTest, HideDuringTheWaveFadesFromTheColoursReached) {
    effect->Show();
    Step(3);
    const std::vector<Rgba> reached = Colors();
    ASSERT_GT(reached[0].a, 0);
    // Three steps light dashes 0 to 3, so the fade below starts from a mix of lit dashes and ones
    // the wave has not reached.
    ASSERT_EQ(reached[10], AxisLineEffect::WAVE_START_COLOR);
    int completions = 0;

    effect->Hide([&] { ++completions; });

    // Hide takes its first fade step before it returns, so the alphas have already dropped by this
    // share with no frame run in between. Red, green and blue stay as they were.
    const float firstStep = AxisLineEffect::LERP_TARGET * AxisLineEffect::HIDE_SPEED * FRAME;
    std::vector<Rgba> colors = Colors();
    for (size_t i = 0; i < colors.size(); ++i) {
        EXPECT_EQ(colors[i].r, reached[i].r) << "dash " << i;
        EXPECT_EQ(colors[i].g, reached[i].g) << "dash " << i;
        EXPECT_EQ(colors[i].b, reached[i].b) << "dash " << i;
        EXPECT_NEAR(colors[i].a, reached[i].a * (1 - firstStep), 1e-5f) << "dash " << i;
    }

    // One fade step inside Hide and 26 here make 27, one short of the end: the object must still
    // be active and the callback not yet called.
    Step(26);
    colors = Colors();
    for (size_t i = 0; i < colors.size(); ++i) {
        // The fade touches alpha alone, so a change in blue would mean that a wave tween is still
        // running against it.
        EXPECT_EQ(colors[i].b, reached[i].b) << "the wave's tweens were stopped; dash " << i;
        EXPECT_LE(colors[i].a, reached[i].a) << "dash " << i;
    }
    EXPECT_TRUE(effect->Object().ActiveSelf());
    EXPECT_EQ(completions, 0);

    // The 28th fade step deactivates the object and reports completion, once.
    Step();
    EXPECT_FALSE(effect->Object().ActiveSelf()) << "28 fade steps at 60 frames a second";
    EXPECT_EQ(completions, 1);
    for (const Rgba& color : Colors())
        EXPECT_EQ(color.a, 0);
}

TEST_F(AxisLineEffectTest, HideOnAnInactiveEffectCompletesAtOnce) {
    effect->Object().SetActive(false);
    int completions = 0;
    // With the object inactive there is nothing to fade, so the callback has to run before Hide
    // returns. No frame is run here to help it.
    effect->Hide([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(effect->Object().ActiveSelf());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(AxisLineEffectTest, ShowCancelsAHideAndReusesItsDashes) {
    effect->Show();
    // The wave needs 39 steps to settle, as the first test counts them, so 40 leave one to spare.
    Step(40);
    const std::vector<Handle<SpriteRenderer>> first = effect->Tiles();
    int completions = 0;
    effect->Hide([&] { ++completions; });
    Step(5);

    effect->Show();
    // 60 steps outlast both the 28 of a fade and the 39 of a wave. A hide that was not cancelled
    // would have deactivated the object and counted a completion by now.
    Step(60);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(effect->Object().ActiveSelf());
    // Equal handles mean that the second Show took the existing renderers instead of creating
    // another 25.
    EXPECT_EQ(effect->Tiles(), first);
    for (const Rgba& color : Colors())
        EXPECT_EQ(color, GREEN);

    effect->Hide();
    Step(30);
    EXPECT_FALSE(effect->Object().ActiveSelf());
    effect->Show();
    EXPECT_TRUE(effect->Object().ActiveSelf());
    EXPECT_EQ(effect->Tiles().size(), 25u);
}

TEST_F(AxisLineEffectTest, SetColorRecoloursEveryDashAtOnce) {
    effect->Show();
    Step(40);
    // No step follows, so the recolouring must happen within the call and not through a tween.
    effect->SetColor({1, 0, 0, 1});
    for (const Rgba& color : Colors())
        EXPECT_EQ(color, (Rgba{1, 0, 0, 1}));
    effect->Show();
    Step(40);
    for (const Rgba& color : Colors())
        EXPECT_EQ(color, (Rgba{1, 0, 0, 1})) << "the next wave settles on the new colour";
}

TEST_F(AxisLineEffectTest, LaysEveryDashOnTheLineItIsPlacedOn) {
    effect->Show();
    const Line lines[] = {Line(1.0f, 1.0f), Line(true, 2), Line(-0.5f, 3.0f), Line(0.0f, -2.0f)};
    // Each line is written after the previous one: placing must not depend on the last.
    for (const Line& line : lines) {
        effect->SetLine(line);
        EXPECT_EQ(effect->GetLine().ToString(), line.ToString());
        const Vec2 direction = line.NormalizedVec();
        for (const auto& tile : effect->Tiles()) {
            const GameObject& dash = tile->Object();
            const Vec2 at = dash.Position().ToVec2();
            EXPECT_NEAR(line.GetDistanceToPoint(at), 0, 1e-4f) << line.ToString();
            // Moves one unit along the effect's local y axis, the axis the dashes are strung on,
            // and takes the difference in world space. This gives the direction in which the row
            // of dashes runs.
            const Vec2 along =
                (effect->Object().TransformPoint(dash.LocalPosition() + Vec3{0, 1, 0}) -
                 dash.Position())
                    .ToVec2();
            // A line has no sense of direction, so the row may run either way along it: a dot
            // product of 1 or -1 is equally right.
            EXPECT_NEAR(std::fabs(Vec2::Dot(along, direction)), 1, 1e-4f) << line.ToString();
        }
    }
    effect->SetLine(Line(1.0f, 1.0f));
    // Without an argument the effect returns to its resting place, level at y = -2. Another line
    // is set first so that the reset has something to undo.
    effect->SetLine();
    EXPECT_EQ(effect->Object().Position(), (Vec3{0, -2, 0}));
    EXPECT_NEAR(effect->Object().Rotation(), -90, 1e-4f);
}
