/*
 * Moves a target and watches how a follower closes the gap in fixed steps. Each frame is run with
 * exactly the length of one fixed step, so a count of frames is also a count of steps. The camera
 * starts at z = -10 and must keep that depth, as following works on x and y alone.
 */
#include "game/layout/CameraFollower.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace {

constexpr float FIXED = World::FIXED_STEP_LENGTH;

class CameraFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        camera.SetPosition({0, 0, -10});
    }

    // Fixed steps reach a component only once it has started, after its first frame.
    void StartFollowing() { world.RunFrame(FIXED); }

    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            world.RunFrame(FIXED);
    }

    // The world must stay declared before the two references, because members are initialised in
    // this order and both references are created from it.
    World world;
    GameObject& target = world.CreateObject("Target");
    GameObject& camera = world.CreateObject("Camera");
};

TEST_F(CameraFollowerTest, ClosesATenthOfTheGapOnEachAxisPerStepAtTheDefaultSpeed) {
    camera.AddComponent<CameraFollower>(Handle<GameObject>(&target));
    StartFollowing();
    // The target moves after the start-up frame, when x and y still agree, so the one step below
    // is the first with a gap: 10 and 20 shrink by 1 and 2.
    target.SetPosition({10, 20, 0});

    Steps(1);

    EXPECT_NEAR(camera.Position().x, 1, 1e-4);
    EXPECT_NEAR(camera.Position().y, 2, 1e-4);
    EXPECT_EQ(camera.Position().z, -10);
}

TEST_F(CameraFollowerTest, FollowsOnlyTheChosenAxis) {
    struct Case {
        CameraFollower::Direction direction;
        Vec2 expected;
    };
    for (const Case& c : {Case{CameraFollower::Direction::X, {10, 0}},
                          Case{CameraFollower::Direction::Y, {0, 5}}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        GameObject& follower = world.CreateObject("Follower");
        follower.AddComponent<CameraFollower>(Handle<GameObject>(&target), Vec2{0, 0}, 5.0f,
                                              c.direction);
        target.SetPosition({10, 5, 0});
        Steps(300);
        EXPECT_NEAR(follower.Position().x, c.expected.x, 1e-3);
        EXPECT_NEAR(follower.Position().y, c.expected.y, 1e-3);
        // Removed before the next case, so that each case runs with a single follower on the
        // shared target.
        world.DestroyImmediate(follower);
    }
}

TEST_F(CameraFollowerTest, SettlesAtTheTargetPlusTheOffset) {
    camera.AddComponent<CameraFollower>(Handle<GameObject>(&target), Vec2{1, -2});
    target.SetPosition({4, 4, 0});

    // Each step leaves 0.9 of the gap, so after 300 steps far less than the tolerance remains. The
    // resting point is 4 + 1 = 5 on x and 4 - 2 = 2 on y.
    Steps(300);

    EXPECT_NEAR(camera.Position().x, 5, 1e-3);
    EXPECT_NEAR(camera.Position().y, 2, 1e-3);
}

TEST_F(CameraFollowerTest, StaysWhereItIsWhileInactive) {
    auto follower = camera.AddComponent<CameraFollower>(Handle<GameObject>(&target));
    target.SetPosition({10, 10, 0});
    Steps(1);
    // Read after the step, so the check holds however far that step has moved the camera.
    const Vec3 frozen = camera.Position();

    follower->SetActive(false);
    Steps(10);

    EXPECT_EQ(camera.Position(), frozen);
}

TEST_F(CameraFollowerTest, FailsAtEveryStepWithoutATargetAndMovesNothing) {
    camera.AddComponent<CameraFollower>();
    StartFollowing();

    Steps(3);

    int errors = 0;
    // The comparison adds 1 for each error line. Three steps must give three errors: a failure at
    // one step does not stop the next from running, and the start-up frame adds none.
    for (const LogLine& line : Log::Take())
        errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(camera.Position(), Vec3(0, 0, -10));
}

} // namespace
