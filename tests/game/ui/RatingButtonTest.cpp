/*
 * Checks that the rating button opens the store page and records the app as rated only if the page
 * opened. Backends derived from the headless one stand for an Android device and for an opener
 * that refuses, and a world built on a backend directs the calls to it. A last test covers which
 * links the application layer accepts for the store.
 */
#include "game/ui/RatingButton.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/platform/Application.h"
#include "engine/store/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The headless backend as an Android browser reports itself, and one whose opener refuses.
class PhoneBackend : public HeadlessBackend {
public:
    // This answer selects the market link instead of a web address.
    bool IsAndroid() const override { return true; }
};
class RefusingBackend : public HeadlessBackend {
public:
    bool OpenUrl(const std::string& url) override {
        // Recording the link before refusing lets a test tell a refused attempt from one that was
        // not made.
        tried.push_back(url);
        return false;
    }
    std::vector<std::string> tried;
};

class RatingButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        KeyValueStore::SetCurrent(&store);
        // The identifier is static and outlives the test, so the old one is put back in TearDown.
        // It ends up in the link as the id.
        savedIdentifier = Application::Identifier();
        Application::SetIdentifier("com.example.blocks");
    }
    void TearDown() override {
        Application::SetIdentifier(savedIdentifier);
        KeyValueStore::SetCurrent(nullptr);
    }

    KeyValueStore store{":memory:"};
    std::string savedIdentifier;
};

TEST_F(RatingButtonTest, OnAndroidOpensTheStoresDetailsLinkAndMarksRated) {
    // Declared before the world that points to it, so it is destroyed after it.
    PhoneBackend backend;
    World world(&backend);
    RatingButton::OpenUrl();
    EXPECT_THAT(backend.OpenedUrls(),
                ::testing::ElementsAre("market://details?id=com.example.blocks"));
    EXPECT_TRUE(RatingButton::Rated());
}

TEST_F(RatingButtonTest, AStorePageThatDoesNotOpenLeavesTheAppUnrated) {
    RefusingBackend backend;
    World world(&backend);
    RatingButton::OpenUrl();
    // One attempt and no second try with another link after the refusal.
    EXPECT_EQ(backend.tried.size(), 1u);
    EXPECT_FALSE(RatingButton::Rated());
    // The key stays absent; a refusal does not store a false value either.
    EXPECT_FALSE(store.HasKey(RatingButton::RATED_KEY));
}

// Only the store page may use the store's scheme, and only with a plain package identifier.
TEST(Application, OpensTheStoresSchemeOnlyForTheStorePage) {
    HeadlessBackend backend;
    World world(&backend);
    // The general call refuses the market scheme even for a well-formed link that the store call
    // accepts in the next line.
    EXPECT_FALSE(Application::OpenUrl("market://details?id=com.example.blocks"));
    EXPECT_TRUE(Application::OpenStoreUrl("market://details?id=com.example.blocks"));
    EXPECT_TRUE(Application::OpenStoreUrl("https://apps.example.com/app/id1"));
    // Rejected in turn for an empty id, a space in the id, a second query parameter, a page other
    // than details and a foreign scheme.
    for (const char* bad :
         {"market://details?id=", "market://details?id=a b", "market://details?id=x&y=z",
          "market://search?q=x", "file:///etc/passwd"})
        EXPECT_FALSE(Application::OpenStoreUrl(bad)) << bad;
    // The exact list shows that refused links did not reach the backend at all.
    EXPECT_THAT(backend.OpenedUrls(),
                ::testing::ElementsAre("market://details?id=com.example.blocks",
                                       "https://apps.example.com/app/id1"));
}

} // namespace
