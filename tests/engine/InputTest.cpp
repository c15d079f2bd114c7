/*
 * Tests the key and pointer state that Input keeps for the whole program. Events are fed in
 * through the press, move and release calls and read back through the queries, with EndFrame
 * closing a frame for the keys. As the state is static, both fixtures reset it before and after a
 * test so that nothing leaks into the next one.
 */
#include "engine/Input.h"

#include "engine/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

class InputKeysTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputKeysTest, KnowsLettersDigitsAndNamedKeysInSdlSpelling) {
    // Pairs a name in any letter case with the spelling to be returned, or none for an unknown
    // key. A match must cover the whole name: "Tabs" fails although "Tab" is known.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"a", "A"},
        {"Z", "Z"},
        {"1", "1"},
        {"0", "0"},
        {"tab", "Tab"},
        {"RETURN", "Return"},
        {"Space", "Space"},
        {"escape", "Escape"},
        {"Left", "Left"},
        {"down", "Down"},
        {"Keypad Enter", "Keypad Enter"},
        {"Enter", std::nullopt},
        {"", std::nullopt},
        {"!", std::nullopt},
        {"Tabs", std::nullopt},
        {"F13", std::nullopt}};
    for (const auto& [name, known] : cases)
        EXPECT_EQ(Input::KnownKeyName(name), known) << "'" << name << "'";
}

TEST_F(InputKeysTest, KeysMatchWithoutRegardToCaseAndLastOneFrame) {
    EXPECT_FALSE(Input::AnyKeyDown());
    Input::PressKey("Return");
    // The character and string forms share one state, so a press of 'C' is found as 'c' and as
    // "C".
    Input::PressKey('C');
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_TRUE(Input::GetKeyDown("return"));
    EXPECT_TRUE(Input::GetKeyDown("RETURN"));
    EXPECT_TRUE(Input::GetKeyDown('c'));
    EXPECT_TRUE(Input::GetKeyDown("C"));
    EXPECT_FALSE(Input::GetKeyDown("Space"));
    EXPECT_FALSE(Input::GetKeyDown('r'));
    Input::EndFrame();
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown("Return"));
    EXPECT_FALSE(Input::GetKeyDown('c'));
}

class InputPointerTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputPointerTest, ACoordinateThatIsNotFiniteKeepsTheLastOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Input::PressPointer({100, 200});
    // The two coordinates are judged separately: the NaN x leaves 100 in place while y still moves
    // to 300.
    Input::MovePointer({nan, 300});
    EXPECT_EQ(Input::MousePosition(), (Vec2{100, 300}));
    Input::MovePointer({150, -inf});
    EXPECT_EQ(Input::MousePosition(), (Vec2{150, 300}));
    Input::ReleasePointer({nan, nan});
    EXPECT_EQ(Input::MousePosition(), (Vec2{150, 300}));
    // The release counts even though neither of its coordinates was usable.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputPointerTest, AFarCoordinateIsHeldOneScreenBeyondTheEdge) {
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    // These values are finite, so they are not dropped but clamped: x to the range from -width to
    // 2 * width, y likewise with the height.
    Input::PressPointer({1e38f, -1e38f});
    EXPECT_EQ(Input::MousePosition(), (Vec2{2 * width, -height}));
    Input::MovePointer({-3 * width, 5 * height});
    EXPECT_EQ(Input::MousePosition(), (Vec2{-width, 2 * height}));
    // A pointer dragged a little past the window's edge keeps its true position.
    Input::MovePointer({-20, height + 40});
    EXPECT_EQ(Input::MousePosition(), (Vec2{-20, height + 40}));
}

} // namespace
