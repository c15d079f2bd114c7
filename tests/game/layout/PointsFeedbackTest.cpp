/*
 * Checks the label that shows a signed number of points and removes its own object when its
 * lifetime is over.
 */
#include "game/layout/PointsFeedback.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/widgets/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

class PointsFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    Handle<PointsFeedback> Make(float lifeTime = 3) {
        GameObject& object = world.CreateObject("Points");
        text = object.AddComponent<Text>();
        return object.AddComponent<PointsFeedback>(text, lifeTime);
    }

    World world;
    Handle<Text> text;
};

TEST_F(PointsFeedbackTest, ShowsTheValueWithItsSign) {
    // A plus goes to values above zero, so zero reads -0. The smallest int has no positive
    // counterpart, so its text cannot be made by negating it.
    const std::vector<std::pair<int, std::string>> cases = {
        {10, "+10"}, {-3, "-3"}, {5, "+5"}, {0, "-0"}, {INT_MIN, "-2147483648"}};
    auto feedback = Make();
    for (const auto& [value, shown] : cases) {
        SCOPED_TRACE(value);
        feedback->SetValue(value);
        EXPECT_EQ(text->GetText(), shown);
        EXPECT_EQ(feedback->Value(), value);
    }
}

TEST_F(PointsFeedbackTest, RemovesItsObjectAfterItsLifeTime) {
    auto feedback = Make(1);
    // Taken while the feedback still exists. The handle turns false once the object is destroyed,
    // which the checks below rely on.
    const Handle<GameObject> object(&feedback->Object());

    world.RunFrame(0.5f);
    EXPECT_TRUE(object);
    // Two more half seconds bring the total to 1.5 against a lifetime of 1. The test leaves open
    // which of these two frames removes the object.
    world.RunFrame(0.5f);
    world.RunFrame(0.5f);
    EXPECT_FALSE(object);
}

} // namespace
