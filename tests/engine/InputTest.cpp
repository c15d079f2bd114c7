#include "engine/Input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class InputKeysTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputKeysTest, KnowsLettersDigitsAndNamedKeysInSdlSpelling) {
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

} // namespace
