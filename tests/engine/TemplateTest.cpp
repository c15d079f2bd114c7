/*
 * Tests that Template builds independent objects by running its recipe for each instance. The
 * recipe adds the components, creates a child and links to it, so a copy's reference leads to its
 * own part. Creation hooks have to wait until the recipe is done, and the position passed in
 * counts in world space.
 */
#include "engine/Template.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace {

class Part : public Component {
public:
    int hits = 0;
};

class Assembly : public Component {
public:
    Handle<Part> part;
    int tint = 0;
    // Starts at -1, a value the recipe does not use, so a hook that did not run can be told from
    // one that saw tint 0 or 7.
    int tintSeenAtCreation = -1;

protected:
    // When created: after the recipe has configured the clone.
    void Awake() override { tintSeenAtCreation = tint; }
};

Template<Assembly> MakeAssemblyTemplate() {
    return Template<Assembly>("Assembly", [](GameObject& root) {
        auto assembly = root.AddComponent<Assembly>();
        GameObject& child = *GameObject::Create("Part", &root);
        assembly->part = child.AddComponent<Part>();
        assembly->tint = 7;
    });
}

} // namespace

TEST(Template, ClonesIndependentCopiesWhoseReferencesPointAtTheirOwnParts) {
    World world;
    const auto tpl = MakeAssemblyTemplate();
    GameObject& holder = world.CreateObject("Holder");
    // The holder is moved off the origin so that a position wrongly taken as local would show up
    // as (6, 7) instead of (5, 6).
    holder.SetPosition({1, 1, 0});

    auto first = tpl.Instantiate({5, 6, 0}, &holder);
    auto second = tpl.Instantiate({-2, 0, 0});

    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->part, first->Object().FindChild("Part")->GetComponent<Part>());
    EXPECT_EQ(second->part, second->Object().FindChild("Part")->GetComponent<Part>());
    // Changes the first copy after both exist; the second must keep 0 hits and the recipe's tint
    // of 7.
    first->part->hits = 3;
    first->tint = 1;
    EXPECT_EQ(second->part->hits, 0);
    EXPECT_EQ(second->tint, 7);

    EXPECT_EQ(first->Object().Parent(), &holder);
    EXPECT_FLOAT_EQ(first->Object().Position().x, 5);
    EXPECT_FLOAT_EQ(first->Object().Position().y, 6);
    EXPECT_EQ(second->Object().Parent(), nullptr);
    EXPECT_FLOAT_EQ(second->Object().Position().x, -2);
    EXPECT_EQ(first->tintSeenAtCreation, 7);

    world.DestroyImmediate(first->Object());
    EXPECT_TRUE(second->part);
}
