/*
 * Checks which addresses the application opens, where it puts its data by default and which folder
 * it reports for its executable. The address tests use a temporary asset folder and a headless
 * backend that records opened addresses. The asset root, application name and environment
 * variables are process-wide, so the tests that change them put the old values back.
 */
#include "engine/platform/Application.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/assets/Assets.h"
#include "engine/backends/headless/HeadlessBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class OpenUrl : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        // The process id keeps test processes running at the same time from sharing, and deleting,
        // one folder.
        _root = std::filesystem::temp_directory_path() / ("bp-pages-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root);
        // The temporary stream closes at the end of this statement, so the page is completely
        // written before a test asks for it.
        std::ofstream(_root / "privacy.html") << "<p>privacy</p>";
        // Must be read before SetRoot replaces it, since TearDown restores this value.
        _previousRoot = Assets::Root();
        Assets::SetRoot(_root.string());
    }
    void TearDown() override {
        Assets::SetRoot(_previousRoot);
        std::filesystem::remove_all(_root);
    }

    std::string PageAddress() const {
        return "file://" + std::filesystem::absolute(_root / "privacy.html").string();
    }

    // Declared before world, which holds a pointer to it, so the backend is created first and
    // destroyed last.
    HeadlessBackend backend;
    World world{&backend};

private:
    std::filesystem::path _root;
    std::string _previousRoot;
};

TEST_F(OpenUrl, WebAddressesAndShippedPagesOpen) {
    EXPECT_TRUE(Application::OpenUrl("https://example.org/terms"));
    EXPECT_TRUE(Application::OpenUrl("privacy.html"));
    EXPECT_THAT(backend.OpenedUrls(), ElementsAre("https://example.org/terms", PageAddress()));
}

TEST_F(OpenUrl, AnythingElseIsRefusedWithAnErrorAndOpensNothing) {
    // The only page in the asset root is privacy.html. The names near it differ by a folder part,
    // a shortened extension, a missing stem or a trailing line break, and each must be refused.
    for (const char* url :
         {"missing.html", "../privacy.html", "pages/privacy.html", "privacy.htm", ".html",
          "file:///etc/passwd", "javascript:alert(1)", "privacy.html\n", "https://exa mple.org"}) {
        SCOPED_TRACE(url);
        // Cleared for each address, so the error found below belongs to this one and not to an
        // earlier round.
        Log::Clear();
        EXPECT_FALSE(Application::OpenUrl(url));
        ASSERT_FALSE(Log::Lines().empty());
        EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
    }
    EXPECT_THAT(backend.OpenedUrls(), IsEmpty());
}

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string because the pointer from getenv may become invalid
        // once setenv or unsetenv changes the variable.
        if (const char* old = std::getenv(name))
            _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    // A copy would restore the variable a second time, possibly after the test had moved on.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals passed
    // here do.
    const char* _name;
    std::optional<std::string> _old;
};

struct DataHomeCase {
    const char* name;
    // Null leaves the variable unset, which is a different case from setting it to an empty
    // string.
    const char* xdgDataHome;
    const char* expected;
};

class DefaultDataPath : public ::testing::TestWithParam<DataHomeCase> {};

TEST_P(DefaultDataPath, FollowsTheXdgRules) {
    const ScopedVariable home("HOME", "/home/player");
    const ScopedVariable dataHome("XDG_DATA_HOME", GetParam().xdgDataHome);
    const std::string name = Application::Name();
    Application::SetName("blockpuzzle");
    // A failed EXPECT doesn't leave the function, so the application name is still restored below.
    EXPECT_EQ(Application::DefaultDataPath(), GetParam().expected);
    Application::SetName(name);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultDataPath,
    ::testing::Values(
        DataHomeCase{"AbsoluteDataHome", "/data/home", "/data/home/blockpuzzle"},
        DataHomeCase{"NoDataHome", nullptr, "/home/player/.local/share/blockpuzzle"},
        DataHomeCase{"EmptyDataHome", "", "/home/player/.local/share/blockpuzzle"},
        // A relative path is invalid and ignored, so saves never land below the current folder.
        DataHomeCase{"RelativeDataHomeIsIgnored", "saves",
                     "/home/player/.local/share/blockpuzzle"}),
    [](const ::testing::TestParamInfo<DataHomeCase>& testInfo) {
        // Becomes the last part of the test's name, so each case needs a unique name of letters,
        // digits or underscores.
        return std::string(testInfo.param.name);
    });

TEST(Application, ExecutableFolderHoldsTheRunningProgram) {
    const std::filesystem::path folder = Application::ExecutableFolder();
    // An empty folder would turn the path below into one relative to the current directory.
    ASSERT_FALSE(folder.empty());
    // Compares the files themselves rather than their path text, so a folder spelled differently,
    // for example through a symbolic link, still matches.
    EXPECT_TRUE(std::filesystem::equivalent(
        folder / std::filesystem::read_symlink("/proc/self/exe").filename(), "/proc/self/exe"));
}

} // namespace
