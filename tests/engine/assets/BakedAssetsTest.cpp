/*
 * Checks that the asset trees generated as code equal what the parser reads from their source
 * files, and that no file was left out. Each table entry is built and walked side by side with its
 * parsed file, carrying a path such as name.key[2] for failure messages.
 */
#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <string>

// Written by the build from the game's data assets and BakeForms.json (CMakeLists.txt).
std::span<const Assets::BuiltIn> BakedTestAssets();

namespace {

namespace fs = std::filesystem;

// Same types all the way down, doubles bit for bit: equal values of other number types would
// read differently through the asset fields' range checks.
void ExpectSame(const nlohmann::json& made, const nlohmann::json& parsed, const std::string& at) {
    // Stops this call before an accessor meets the wrong type. The library's == alone would accept
    // a signed 2 for the unsigned 2 the parser produces.
    ASSERT_EQ(made.type(), parsed.type()) << at;
    switch (parsed.type()) {
    case nlohmann::json::value_t::number_float:
        // Tells 0.0 from -0.0, which == treats as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(made.get<double>()),
                  std::bit_cast<std::uint64_t>(parsed.get<double>()))
            << at << ": " << made.get<double>() << " against " << parsed.get<double>();
        break;
    case nlohmann::json::value_t::array:
        ASSERT_EQ(made.size(), parsed.size()) << at;
        for (size_t i = 0; i < parsed.size(); ++i)
            ExpectSame(made[i], parsed[i], at + "[" + std::to_string(i) + "]");
        break;
    case nlohmann::json::value_t::object:
        // Keys are unique, so equal sizes plus every parsed key being present means the same key
        // set.
        ASSERT_EQ(made.size(), parsed.size()) << at;
        for (const auto& [key, value] : parsed.items()) {
            ASSERT_TRUE(made.contains(key)) << at << "." << key;
            ExpectSame(made.at(key), value, at + "." + key);
        }
        break;
    default:
        EXPECT_EQ(made, parsed) << at;
    }
}

TEST(BakedAssets, MakeExactlyWhatTheParserReadsFromEachFile) {
    std::set<std::string> baked;
    for (const Assets::BuiltIn& asset : BakedTestAssets()) {
        const std::string name = asset.name;
        SCOPED_TRACE(name);
        baked.insert(name);
        const fs::path file =
            fs::path(name == "BakeForms" ? BP_TEST_ASSETS : BP_SOURCE_ASSETS) / (name + ".json");
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        ExpectSame(asset.make(), Assets::ParseJson(in, file.string()), name);
    }
    // Seeded by hand because the listing below covers only the game's folder.
    std::set<std::string> files{"BakeForms"};
    for (const auto& entry : fs::directory_iterator(BP_SOURCE_ASSETS))
        if (entry.path().extension() == ".json")
            files.insert(entry.path().stem().string());
    // Also fails on an empty table, for which the loop above would check nothing.
    EXPECT_EQ(baked, files);
}

} // namespace
