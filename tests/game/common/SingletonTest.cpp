/*
 * Checks that a Singleton component registers itself once, survives scene loads and gives way to a
 * new one after it is destroyed. Components write their hooks into a shared journal, and the tests
 * compare its contents to see which hooks ran and in what order. A registered scene builds the
 * manager along with other objects, so loading it again produces a duplicate that has to remove
 * itself.
 */
#include "game/common/Singleton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// One list shared by all components and tests in the process, which is why SetUp empties it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The singleton under test. It records its own hooks so that the journal tells the instance apart
// from a duplicate.
class Manager : public Singleton<Manager> {
protected:
    // When created: past the duplicate check only for the instance.
    void Awake() override {
        // The base call comes first because it settles which component is the instance. A
        // duplicate is no longer alive when it returns, and must stop before it touches anything
        // else.
        Singleton<Manager>::Awake();
        if (!IsAlive())
            return;
        Journal().push_back("Manager.Awake");
    }
    // Once, when this component became the instance.
    void OnInit() override { Journal().push_back("Manager.OnInit"); }
};

// Journals its creation under a tag, which shows whether the objects around the manager were
// woken.
class Tagged : public Component {
public:
    explicit Tagged(std::string tag) : _tag(std::move(tag)) {}

protected:
    // When created.
    void Awake() override { Journal().push_back(_tag + ".Awake"); }

private:
    std::string _tag;
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        Journal().clear();
        // The manager's object also carries a child and a second component, so that a duplicate
        // destroyed in its own creation hook leaves dead entries in the build's pending list.
        world.RegisterScene("First", [this] {
            GameObject& managerObject = world.CreateObject("Manager");
            managerObject.AddComponent<Manager>();
            managerObject.AddComponent<Tagged>("sibling");
            world.CreateObject("Child", &managerObject).AddComponent<Tagged>("child");
            world.CreateObject("Scenery").AddComponent<Tagged>("scenery");
        });
    }

    size_t CountRootsNamed(const std::string& name) const {
        const auto& roots = world.Roots();
        return static_cast<size_t>(std::count_if(roots.begin(), roots.end(), [&](const auto& root) {
            // Roots that are no longer alive are skipped, so a destroyed duplicate does not count
            // even if it is still listed.
            return root->IsAlive() && root->Name() == name;
        }));
    }

    World world;
};

} // namespace

TEST_F(SingletonTest, RegistersTheFirstComponentAndMarksItToSurviveSceneLoads) {
    world.LoadSceneNow("First");

    auto instance = Manager::Instance();
    ASSERT_TRUE(instance);
    EXPECT_TRUE(instance->Object().Persistent());
    // OnInit comes before Manager.Awake because it runs inside the base Awake call. The remaining
    // hooks follow the order in which the scene created the components.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Manager.OnInit", "Manager.Awake", "sibling.Awake",
                                        "child.Awake", "scenery.Awake"}));
}

TEST_F(SingletonTest, KeepsTheInstanceOnReloadAndTheDuplicateDestroysItsWholeObject) {
    world.LoadSceneNow("First");
    auto instance = Manager::Instance();
    // Forgets the hooks of the first load, so that the comparison below sees the reload alone.
    Journal().clear();

    world.LoadScene("First");
    world.RunFrame(1.0f / 60);
    world.RunFrame(1.0f / 60);

    EXPECT_EQ(Manager::Instance(), instance);
    EXPECT_TRUE(instance);
    EXPECT_EQ(world.ComponentsOfType<Manager>().size(), 1u);
    EXPECT_EQ(CountRootsNamed("Manager"), 1u);
    EXPECT_EQ(CountRootsNamed("Scenery"), 1u);
    // Only the new scenery wakes. The duplicate's sibling component and child stay silent, since
    // the whole object goes before their turn comes.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"scenery.Awake"}));
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SingletonTest, RegistersAFreshInstanceOnceTheOldOneIsDestroyed) {
    world.LoadSceneNow("First");
    world.DestroyImmediate(Manager::Instance()->Object());
    // Destroying the instance must clear the registration as well, or the manager in the next load
    // would take itself for a duplicate.
    EXPECT_FALSE(Manager::Instance());
    Journal().clear();

    world.LoadSceneNow("First");

    ASSERT_TRUE(Manager::Instance());
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Manager.OnInit"), 1);
}
