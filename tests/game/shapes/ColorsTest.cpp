/*
 * Checks that a JSON list of colours becomes Rgba values in order and that a bad list is reported
 * as an AssetException that says what is wrong, naming the entry where there is one.
 */
#include "game/shapes/Colors.h"

#include "engine/assets/AssetException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using ::testing::HasSubstr;

namespace {

TEST(Colors, ReadsAListOfColoursAndNamesTheEntryOfABadOne) {
    const auto colors = Colors::ReadColorList(
        nlohmann::json::parse(R"({"colors": [[0, 0.5, 1, 1], [1, 1, 1, 0.25]]})"), "colors", "f");
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[1], (Rgba{1, 1, 1, 0.25f}));
    struct Case {
        const char* json;
        const char* message;
    };
    // 1e300 is a valid JSON double but exceeds the largest float, about 3.4e38. It sits second in
    // its list, so the message must say entry 1, counting from zero.
    const Case cases[] = {
        {R"({"colors": [[0, 0, 0, 1], [1e300, 0, 0, 1]]})",
         "f: field 'colors' entry 1: the number"},
        {R"({"colors": [[0, 0, 2, 1]]})", "entry 0: components must lie in 0..1"},
        {R"({"colors": [["red", 0, 0, 1]]})", "entry 0: expected a number"},
        {R"({"colors": [[0, 0, 1]]})", "entry 0: expected [r, g, b, a]"},
        {R"({"colors": 7})", "expected a list of colours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_THAT([&] { Colors::ReadColorList(nlohmann::json::parse(c.json), "colors", "f"); },
                    ::testing::ThrowsMessage<AssetException>(HasSubstr(c.message)));
    }
}

} // namespace
