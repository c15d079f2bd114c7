/*
 * Checks point queries against box colliders: where a box lies, which collider answers first when
 * boxes overlap, and which colliders are left out. AddBox creates an object with one collider in
 * the fixture's world, and the tests compare the handles it returns with those from the static
 * Physics2D queries.
 */
#include "engine/physics/Physics2D.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"

#include <gtest/gtest.h>

namespace {

struct PointCase {
    Vec2 point;
    bool hit;
};

class Physics2DTest : public ::testing::Test {
protected:
    // Size and offset are in the object's local space, so the scale multiplies both before the
    // position is added.
    Handle<BoxCollider2D> AddBox(const char* name, Vec3 position, Vec3 scale, Vec2 size,
                                 Vec2 offset) {
        GameObject& object = world.CreateObject(name);
        object.SetPosition(position);
        object.SetLocalScale(scale);
        auto box = object.AddComponent<BoxCollider2D>();
        box->size = size;
        box->offset = offset;
        return box;
    }

    World world;
};

} // namespace

TEST_F(Physics2DTest, PlacesTheBoxByItsOffsetUnderThePositionAndScaleOfItsObject) {
    // Centre (10 + 2*1, 0) = (12, 0); half extents (2*1, 3*0.5) = (2, 1.5).
    auto box = AddBox("Box", {10, 0, 0}, {2, 3, 1}, {2, 1}, {1, 0});
    // The box spans x from 10 to 14 and y from -1.5 to 1.5. Most points lie just inside or outside
    // an edge; (10, 0.5) lies on the left edge and counts as a hit.
    const PointCase cases[] = {
        {{12, 0}, true},     {{10.01f, 0}, true}, {{13.99f, 1.49f}, true}, {{9.9f, 0}, false},
        {{14.1f, 0}, false}, {{12, 1.6f}, false}, {{10, 0.5f}, true},      {{11, -1.6f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Physics2D::OverlapPoint(c.point) == box, c.hit) << "point " << c.point;
}

// Older spans x from -1 to 1 and Newer from -0.5 to 1.5. So 0.2 lies in both, and creation order
// decides, while -0.8 lies in Older alone.
TEST_F(Physics2DTest, AnswersTheMostRecentlyCreatedColliderFirst) {
    auto older = AddBox("Older", {0, 0, 0}, {1, 1, 1}, {2, 2}, {0, 0});
    auto newer = AddBox("Newer", {0.5f, 0, 0}, {1, 1, 1}, {2, 2}, {0, 0});

    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), newer);
    const auto all = Physics2D::OverlapPointAll({0.2f, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], newer);
    EXPECT_EQ(all[1], older);
    EXPECT_EQ(Physics2D::OverlapPoint({-0.8f, 0}), older);
}

TEST_F(Physics2DTest, IgnoresInactiveObjectsDisabledAndDestroyedColliders) {
    // All three boxes cover the origin, so a single one wrongly kept in the query would produce a
    // hit.
    auto inactive = AddBox("Inactive", {0, 0, 0}, {1, 1, 1}, {1, 1}, {0, 0});
    auto disabled = AddBox("Disabled", {0, 0, 0}, {1, 1, 1}, {1, 1}, {0, 0});
    auto destroyed = AddBox("Destroyed", {0, 0, 0}, {1, 1, 1}, {1, 1}, {0, 0});
    inactive->Object().SetActive(false);
    disabled->SetEnabled(false);
    world.DestroyImmediate(destroyed->Object());

    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());

    // Being inactive only hides the collider: it is found again once its object is active.
    inactive->Object().SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), inactive);
}
