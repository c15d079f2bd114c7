/*
 * Runs the asset loader against real files: checking names, parsing JSON, turning it into typed
 * objects, caching them, changing the root and swapping in built-in data. Most tests write a JSON
 * file into the fixture's temporary root, load it by name, and compare the value or the
 * exception's text. The root, the cache and the built-in table outlive a single test, so whatever
 * a test changes there has to be put back by the fixture or a local guard.
 */
#include "engine/assets/Assets.h"

#include "AssetFolder.h"
#include "engine/Exceptions.h"
#include "engine/assets/AssetField.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

struct Sample {
    std::string label;
    int count = 0;

    // Tells a cache hit from a second parse: a load answered from the cache leaves it unchanged.
    // It is static and so carries over between tests, which is why the fixture zeroes it.
    static inline int loads = 0;
    static Sample FromJson(const nlohmann::json& json, const std::string& file) {
        ++loads;
        // Braced initialisers run left to right, so 'label' is checked before 'count', and a file
        // with both fields bad is reported for 'label'.
        return {AssetField::Get<std::string>(json, "label", file),
                AssetField::Get<int>(json, "count", file)};
    }
};

// Reads the same files as another asset type: cached apart from Sample.
struct Label {
    std::string text;
    static Label FromJson(const nlohmann::json& json, const std::string& file) {
        return {AssetField::Get<std::string>(json, "label", file)};
    }
};

// Uses the library's own accessors, whose errors do not know the file.
struct Unchecked {
    int count = 0;
    static Unchecked FromJson(const nlohmann::json& json, const std::string&) {
        // A missing key makes at() throw the JSON library's own exception, which the loader is
        // expected to turn into an AssetException.
        return {json.at("count").get<int>()};
    }
};

class AssetsFolder : public ::testing::Test {
protected:
    void SetUp() override { Sample::loads = 0; }

    void Write(const std::string& name, const std::string& text) { _folder.Write(name, text); }
    std::string FileOf(const std::string& name) const { return _folder.FileOf(name); }

    // Built anew for each test before SetUp runs. Its destructor restores the root saved at
    // construction, even if the test has set another root meanwhile.
    AssetFolder _folder{"bp-assets"};
};

// The build links the shipped folder in beside its programs, this test's included.
TEST(Assets, DefaultsToTheAssetFolderBesideTheProgram) {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    // Sees the default only while no earlier test has left another root set, hence a plain TEST
    // without the fixture.
    EXPECT_EQ(fs::path(Assets::Root()), program.parent_path() / "assets");
    // Compares file identity with links followed, not path text: a link to the source file passes,
    // a copy of it fails.
    EXPECT_TRUE(fs::equivalent(fs::path(Assets::Root()) / "Colors.json",
                               fs::path(BP_SOURCE_ASSETS) / "Colors.json"));
}

TEST_F(AssetsFolder, LoadsTheNamedJsonFileUnderTheRoot) {
    Write("Piece_Sprites2", R"({"label": "blue", "count": 7})");

    EXPECT_EQ(Assets::FilePath("Piece_Sprites2"), FileOf("Piece_Sprites2"));
    EXPECT_EQ(Assets::LoadJson("Piece_Sprites2")["label"], "blue");
    auto sample = Assets::Load<Sample>("Piece_Sprites2");
    EXPECT_EQ(sample->label, "blue");
    EXPECT_EQ(sample->count, 7);
}

TEST_F(AssetsFolder, RejectsEveryNameThatIsNotLettersDigitsAndUnderscores) {
    Write("x", "{}");
    // The explicit length 3 keeps the embedded null; without it the string would end there and
    // become "x", a valid name.
    const std::string rejected[] = {"",     "a/b", "/x",       ".",    "..",
                                    "../x", "a b", "x.json",   "a\\b", "x ",
                                    "-x",   "é",   "\xff\xfe", "a*",   std::string("x\0y", 3)};
    for (const auto& name : rejected) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Assets::IsValidName(name));
        EXPECT_THROW(Assets::LoadJson(name), ArgumentException);
        EXPECT_THROW(Assets::Load<Sample>(name), ArgumentException);
        EXPECT_THROW(Assets::LoadFresh<Sample>(name), ArgumentException);
    }
    // A lone digit or underscore passes, so there is no separate rule for the first character.
    for (const char* name : {"x", "_", "GameSettings", "Colors_2", "9"})
        EXPECT_TRUE(Assets::IsValidName(name)) << name;
}

TEST_F(AssetsFolder, NamesTheFileWhenItIsMissingOrMalformed) {
    // The text stops after the colon, so the parser meets the end of input where a value is due.
    Write("Broken", R"({"label": )");
    // A number no double holds fails in the JSON library's parser, not as a syntax error.
    Write("Overflow", R"({"label": "a", "count": 1e400})");
    EXPECT_THAT([] { Assets::Load<Sample>("Overflow"); },
                ::testing::ThrowsMessage<AssetException>(
                    AllOf(HasSubstr(FileOf("Overflow")), HasSubstr("malformed JSON"))));
    EXPECT_THAT([] { Assets::LoadJson("Missing"); },
                ::testing::ThrowsMessage<AssetException>(
                    AllOf(HasSubstr(FileOf("Missing")), HasSubstr("cannot open"))));
    EXPECT_THAT([] { Assets::Load<Sample>("Broken"); },
                ::testing::ThrowsMessage<AssetException>(
                    AllOf(HasSubstr(FileOf("Broken")), HasSubstr("malformed JSON"))));
}

TEST_F(AssetsFolder, NamesTheFileAndTheFieldOfABadField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is the whole text after the file's path, matched exactly. The two large counts
    // lie one beyond the limits of a 32-bit int. They still fit the parser's 64-bit integers, so
    // it is the field check that refuses them, and it names the range, unlike for 1.5 or "1".
    const Case cases[] = {
        {R"({"count": 1})", ": field 'label': missing"},
        {R"({"label": 3, "count": 1})", ": field 'label': expected a string"},
        {R"({"label": "a", "count": "1"})", ": field 'count': expected an integer"},
        {R"({"label": "a", "count": 1.5})", ": field 'count': expected an integer"},
        {R"({"label": "a", "count": 2147483648})",
         ": field 'count': expected an integer in [-2147483648, 2147483647]"},
        {R"({"label": "a", "count": -2147483649})",
         ": field 'count': expected an integer in [-2147483648, 2147483647]"},
        {R"(["label", "count"])", ": expected an object holding field 'label'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Write("Bad", c.json);
        EXPECT_THAT([] { Assets::LoadFresh<Sample>("Bad"); },
                    ::testing::ThrowsMessage<AssetException>(FileOf("Bad") + c.message));
    }
}

TEST(AssetField, ReadsEachKindAndChecksItsType) {
    // Values are picked around type limits: 4000000000 needs more than 32 signed bits, 300 exceeds
    // the 255 of a uint8_t, and the integer 2 must still be readable as a float.
    auto json = nlohmann::json::parse(
        R"({"on": true, "big": 4000000000, "ratio": 2, "small": 300, "record": {"x": 1}})");
    EXPECT_TRUE(AssetField::Get<bool>(json, "on", "f"));
    EXPECT_EQ(AssetField::Get<std::int64_t>(json, "big", "f"), 4000000000);
    EXPECT_FLOAT_EQ(AssetField::Get<float>(json, "ratio", "f"), 2.0f);
    EXPECT_EQ(AssetField::Get<nlohmann::json>(json, "record", "f")["x"], 1);
    EXPECT_THAT([&] { AssetField::Get<bool>(json, "small", "f"); },
                ::testing::ThrowsMessage<AssetException>("f: field 'small': expected a boolean"));
    EXPECT_THAT([&] { AssetField::Get<std::uint8_t>(json, "small", "f"); },
                ::testing::ThrowsMessage<AssetException>(HasSubstr("expected an integer in")));
    EXPECT_THAT(
        [] {
            // 1e300 fits a double but is far above the largest float, about 3.4e38.
            AssetField::Get<float>(nlohmann::json{{"far", 1e300}}, "far", "f");
        },
        ::testing::ThrowsMessage<AssetException>("f: field 'far': the number is out of range"));
    // Value takes the place as ready text, so the message has no "field" part; this suits array
    // entries, which have no key.
    EXPECT_THAT([] { AssetField::Value<int>(nlohmann::json(1.5), "f: entry 2"); },
                ::testing::ThrowsMessage<AssetException>("f: entry 2: expected an integer"));
    EXPECT_THAT([&] { AssetField::Get<std::vector<int>>(json, "record", "f"); },
                ::testing::ThrowsMessage<AssetException>(HasSubstr("f: field 'record': ")));
}

TEST_F(AssetsFolder, NamesTheFileOfAnErrorFromTheJsonLibrary) {
    Write("Plain", R"({"label": "a"})");
    EXPECT_THAT([] { Assets::Load<Unchecked>("Plain"); },
                ::testing::ThrowsMessage<AssetException>(HasSubstr(FileOf("Plain") + ": ")));
}

TEST_F(AssetsFolder, CachesByTypeAndNameWhileLoadFreshRereads) {
    Write("Shared", R"({"label": "old", "count": 1})");
    auto first = Assets::Load<Sample>("Shared");
    Write("Shared", R"({"label": "new", "count": 2})");

    // Sample has no equality operator, so this compares the handles: both loads must give the same
    // object.
    EXPECT_EQ(Assets::Load<Sample>("Shared"), first);
    EXPECT_EQ(Sample::loads, 1);
    // Label has no entry for this name yet, so the rewritten file is read.
    EXPECT_EQ(Assets::Load<Label>("Shared")->text, "new");
    EXPECT_EQ(Assets::LoadFresh<Sample>("Shared")->label, "new");
    // LoadFresh has just read "new" but must not replace the cached entry.
    EXPECT_EQ(Assets::Load<Sample>("Shared")->label, "old");

    Assets::ClearCache();
    EXPECT_EQ(Assets::Load<Sample>("Shared")->label, "new");
    // Clearing the cache must not destroy or change an object a caller still holds.
    EXPECT_EQ(first->label, "old");
}

TEST_F(AssetsFolder, DoesNotCacheAFailedLoad) {
    EXPECT_THROW(Assets::Load<Sample>("Later"), AssetException);
    Write("Later", R"({"label": "here", "count": 3})");
    EXPECT_EQ(Assets::Load<Sample>("Later")->count, 3);
}

TEST_F(AssetsFolder, ForgetsTheCacheWhenTheRootChanges) {
    Write("Moved", R"({"label": "first root", "count": 1})");
    Assets::Load<Sample>("Moved");
    fs::path other = _folder.Path() / "other";
    fs::create_directories(other);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(other / "Moved.json") << R"({"label": "second root", "count": 2})";

    Assets::SetRoot(other.string());
    EXPECT_EQ(Assets::Load<Sample>("Moved")->label, "second root");
}

nlohmann::json BuiltInShared() {
    return {{"label", "built in"}, {"count", 5}};
}

TEST_F(AssetsFolder, BuiltInAssetsStandInForTheirFilesUntilTakenAway) {
    Write("Shared", R"({"label": "file", "count": 1})");
    Write("Other", R"({"label": "other file", "count": 2})");
    EXPECT_EQ(Assets::Load<Sample>("Shared")->label, "file");
    const Assets::BuiltIn builtIn[] = {{"Shared", &BuiltInShared}};
    // Takes the built-ins away even if the test ends early by an exception. Declared after the
    // table, it is destroyed first, while the array still exists.
    struct Restore {
        ~Restore() { Assets::SetBuiltIn({}); }
    } restore;

    Assets::SetBuiltIn(builtIn);
    // The file's version was cached above, so installing built-ins must also stop that entry from
    // answering.
    EXPECT_EQ(Assets::Load<Sample>("Shared")->label, "built in");
    EXPECT_EQ(Assets::LoadFresh<Sample>("Shared")->count, 5);
    EXPECT_EQ(Assets::Load<Sample>("Other")->label, "other file");
    EXPECT_THROW(Assets::LoadJson("Shared/x"), ArgumentException);

    Assets::SetBuiltIn({});
    EXPECT_EQ(Assets::Load<Sample>("Shared")->label, "file");
}

} // namespace
