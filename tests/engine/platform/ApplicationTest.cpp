#include "engine/platform/Application.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/assets/Assets.h"
#include "engine/backends/headless/HeadlessBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class OpenUrl : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        _root = std::filesystem::temp_directory_path() / ("bp-pages-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root);
        std::ofstream(_root / "privacy.html") << "<p>privacy</p>";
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
    for (const char* url :
         {"missing.html", "../privacy.html", "pages/privacy.html", "privacy.htm", ".html",
          "file:///etc/passwd", "javascript:alert(1)", "privacy.html\n", "https://exa mple.org"}) {
        SCOPED_TRACE(url);
        Log::Clear();
        EXPECT_FALSE(Application::OpenUrl(url));
        ASSERT_FALSE(Log::Lines().empty());
        EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
    }
    EXPECT_THAT(backend.OpenedUrls(), IsEmpty());
}

} // namespace
