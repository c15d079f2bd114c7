#include "game/shapes/ShapePool.h"

#include "engine/Exceptions.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapeTemplates.h"
#include "game/shapes/TileHolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

class Tray : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override { Log::Clear(); }

    Handle<ShapePool> Build(ShapePoolConfig config) {
        pool = ShapeTemplates::BuildShapePool(nullptr, config);
        // Animations start inside a frame, where the frame time is known.
        Step();
        return pool;
    }
    Handle<Shape> Make(std::vector<Coord> cells) {
        auto shape = ShapeTemplates::ShapeTemplate().Instantiate();
        shape->Init({std::move(cells), 0, 0.95f, 0.05f});
        return shape;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.RunFrame(FRAME);
    }

    World world;
    Handle<ShapePool> pool;
};

TEST_F(Tray, SpreadsItsSlotsEvenlyInsideThePadding) {
    struct Case {
        float width, padding, space;
        int count;
        std::vector<float> centres;
    };
    const Case cases[] = {
        {9, 0.5f, 0.5f, 3, {-2.833333f, 0, 2.833333f}},
        {9, 0.5f, 3.0f, 1, {0}},
        {8, 0, 0, 4, {-3, -1, 1, 3}},
    };
    for (const Case& c : cases) {
        ShapePoolConfig config;
        config.position = {1, -4, 0};
        config.width = c.width;
        config.padding = c.padding;
        config.space = c.space;
        config.holderCount = c.count;
        Build(config);
        ASSERT_EQ(pool->Holders().size(), c.centres.size());
        for (size_t i = 0; i < c.centres.size(); ++i) {
            const auto& holder = pool->Holders()[i];
            EXPECT_EQ(holder->Object().Parent(), &pool->Object());
            EXPECT_NEAR(holder->Object().Position().x, 1 + c.centres[i], 1e-5f) << i;
            EXPECT_FLOAT_EQ(holder->Object().Position().y, -4);
        }
    }
    ShapePoolConfig none;
    none.holderCount = 0;
    EXPECT_THROW(Build(none), InvalidOperationException);
}

TEST_F(Tray, ANewShapeGrowsIntoTheFirstEmptySlotAndRestsOnIt) {
    Build({});
    auto left = Make({{0, 0}});
    auto right = Make({{0, 0}});
    pool->AddShape(left);
    pool->Holders()[1]->SetShape(Make({{0, 0}}));
    pool->AddShape(right);
    EXPECT_EQ(pool->Holders()[2]->GetShape(), right);
    EXPECT_EQ(right->Object().Parent(), &pool->Holders()[2]->Object());

    pool->Holders()[1]->SetShape(nullptr);
    auto middle = Make({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}});
    pool->AddShape(middle);
    EXPECT_EQ(pool->Holders()[1]->GetShape(), middle);
    EXPECT_FLOAT_EQ(middle->Object().LocalScale().x, 0.1f + (0.5f - 0.1f) * 20 * FRAME);
    Step(4);
    const Vec3 slot = pool->Holders()[1]->Object().Position();
    EXPECT_NEAR(middle->CenterPoint().x, slot.x, 1e-5f);
    EXPECT_NEAR(middle->CenterPoint().y, slot.y, 1e-5f);
    EXPECT_EQ(middle->Object().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(middle->PieceScale(), 1);

    auto extra = Make({{0, 0}});
    pool->AddShape(extra);
    EXPECT_EQ(extra->Object().Parent(), nullptr);
}

TEST_F(Tray, AReleasedShapeFliesBackInThreeSteps) {
    Build({});
    auto shape = Make({{0, 0}, {1, 0}});
    pool->AddShape(shape);
    Step(4);
    shape->Object().SetLocalScale({1, 1, 1});
    shape->SetPieceScale(0.9f);
    shape->Object().SetPosition({5, 6, 0});
    pool->ReturnShapeWithAnim(shape);
    EXPECT_NEAR(shape->PieceScale(), 0.9f + 0.1f / 3, 1e-5f);
    Step();
    EXPECT_NE(shape->Object().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    Step();
    EXPECT_EQ(shape->Object().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(shape->PieceScale(), 1);
    EXPECT_NEAR(shape->CenterPoint().x, pool->Holders()[0]->Object().Position().x, 1e-5f);
    pool->ReturnShapeWithAnim(Make({{0, 0}}));
}

TEST_F(Tray, RemovingDetachesTheShapeAndClearEmptiesEverySlot) {
    Build({});
    auto a = Make({{0, 0}});
    auto b = Make({{0, 0}});
    pool->AddShape(a);
    pool->AddShape(b);
    EXPECT_EQ(pool->Shapes(), (std::vector<Handle<Shape>>{a, b}));
    pool->RemoveShape(a);
    EXPECT_EQ(a->Object().Parent(), nullptr);
    EXPECT_EQ(pool->Shapes(), (std::vector<Handle<Shape>>{b}));
    pool->RemoveShape(a);
    pool->Clear();
    Step();
    EXPECT_FALSE(b);
    EXPECT_TRUE(a);
    EXPECT_TRUE(pool->Shapes().empty());
    for (auto& holder : pool->Holders())
        EXPECT_FALSE(holder->GetShape());
}
