/*
 * Exercises scene switching in World. A requested load waits until the running frame has finished
 * its hooks, then the old scene's objects go, except those marked to persist, and the builder
 * registered under the name fills the new scene. Handles taken before the load show which objects
 * survived.
 */
#include "engine/World.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Probe : public Component {
public:
    std::function<void()> onGui;

protected:
    // Every GUI pass.
    void OnGUI() override {
        if (onGui)
            onGui();
    }
};

class SceneTest : public ::testing::Test {
protected:
    // The log is shared by all worlds, so it is emptied first; scene A is then loaded at once,
    // without a frame.
    void SetUp() override {
        Log::Clear();
        world.RegisterScene("A", [this] { world.CreateObject("FromA"); });
        world.RegisterScene("B", [this] { world.CreateObject("FromB"); });
        world.LoadSceneNow("A");
    }

    World world;
};

} // namespace

TEST_F(SceneTest, LoadsAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    GameObject& keeper = world.CreateObject("Keeper");
    keeper.DontDestroyOnLoad();
    auto probe = keeper.AddComponent<Probe>();
    Handle<GameObject> fromA = world.Find("FromA");
    bool oldSceneAliveInGuiPass = false;
    // Samples the old object from inside the GUI pass, which shows that the load comes after that
    // pass.
    probe->onGui = [&] { oldSceneAliveInGuiPass = static_cast<bool>(fromA); };

    // This records the request; the active scene stays A until the frame has run.
    world.LoadScene("B");
    EXPECT_EQ(world.ActiveSceneName(), "A");
    world.RunFrame(1.0f / 60);

    EXPECT_TRUE(oldSceneAliveInGuiPass);
    EXPECT_FALSE(fromA);
    EXPECT_TRUE(world.Find("FromB"));
    EXPECT_TRUE(world.Find("Keeper"));
    EXPECT_TRUE(probe);
    EXPECT_EQ(world.ActiveSceneName(), "B");
}

TEST_F(SceneTest, LogsAnUnknownSceneNameAndLoadsNothing) {
    Handle<GameObject> fromA = world.Find("FromA");

    world.LoadScene("Missing");
    world.RunFrame(1.0f / 60);

    EXPECT_TRUE(fromA);
    EXPECT_EQ(world.ActiveSceneName(), "A");
    const auto lines = Log::Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("Missing"), std::string::npos);
}

TEST_F(SceneTest, ReloadsTheActiveSceneWithFreshObjects) {
    Handle<GameObject> first = world.Find("FromA");

    world.LoadScene("A");
    world.RunFrame(1.0f / 60);

    // An object of the same name exists again, but the old handle must not follow it.
    EXPECT_FALSE(first);
    EXPECT_TRUE(world.Find("FromA"));
}
