/*
 * Runs the tray that offers shapes to the player: slot layout, filling, the grow and fly-back
 * animations, removal and clearing. Build makes the pool, Make gives it shapes, and Step advances
 * the world in fixed frames so that animation progress can be computed exactly. AddShape and
 * ReturnShapeWithAnim each make their first animation step inside the call, and later frames do
 * the rest. The last test compares the shape table's validation with real physics queries against
 * shapes resting in the slots.
 */
#include "game/shapes/ShapePool.h"

#include "engine/Exceptions.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/assets/AssetException.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapeProvider.h"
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
        // A tile of 0.95 and a spacing of 0.05 put neighbouring cells exactly 1 apart.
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
    // In the first case 9 less two paddings of 0.5 leaves 8, and two gaps of 0.5 leave 7 for three
    // slots of 2.3333. Adding one gap gives a pitch of 2.8333. With a single slot the space has no
    // gap to fill, so the centre stays at 0.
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
            // The centres are relative to the pool, which stands at x = 1, so the offset has to be
            // added for a world position.
            EXPECT_NEAR(holder->Object().Position().x, 1 + c.centres[i], 1e-5f) << i;
            EXPECT_FLOAT_EQ(holder->Object().Position().y, -4);
        }
    }
    ShapePoolConfig none;
    none.holderCount = 0;
    // A tray without slots is refused when it is built.
    EXPECT_THROW(Build(none), InvalidOperationException);
}

TEST_F(Tray, ANewShapeGrowsIntoTheFirstEmptySlotAndRestsOnIt) {
    Build({});
    auto left = Make({{0, 0}});
    auto right = Make({{0, 0}});
    pool->AddShape(left);
    // Fills the middle slot directly, so the next AddShape has to pass over it and take the third.
    pool->Holders()[1]->SetShape(Make({{0, 0}}));
    pool->AddShape(right);
    EXPECT_EQ(pool->Holders()[2]->GetShape(), right);
    EXPECT_EQ(right->Object().Parent(), &pool->Holders()[2]->Object());

    // Empties only the middle slot. It is then the first empty one, with both neighbours still
    // taken.
    pool->Holders()[1]->SetShape(nullptr);
    auto middle = Make({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}});
    pool->AddShape(middle);
    EXPECT_EQ(pool->Holders()[1]->GetShape(), middle);
    // Growth runs from 0.1 to 0.5 at a rate of 20 per second, a third of the way per frame: 0.1 +
    // 0.4 / 3 = 0.2333 right after the call. Four more frames are more than enough to finish.
    EXPECT_FLOAT_EQ(middle->Object().LocalScale().x, 0.1f + (0.5f - 0.1f) * 20 * FRAME);
    Step(4);
    const Vec3 slot = pool->Holders()[1]->Object().Position();
    // The centre of the cells must rest on the slot, not the shape's origin, which for this L is
    // its corner cell.
    EXPECT_NEAR(middle->CenterPoint().x, slot.x, 1e-5f);
    EXPECT_NEAR(middle->CenterPoint().y, slot.y, 1e-5f);
    EXPECT_EQ(middle->Object().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(middle->PieceScale(), 1);

    // All three slots are taken now, so the shape is left without a parent and nothing is
    // displaced.
    auto extra = Make({{0, 0}});
    pool->AddShape(extra);
    EXPECT_EQ(extra->Object().Parent(), nullptr);
}

TEST_F(Tray, AReleasedShapeFliesBackInThreeSteps) {
    Build({});
    auto shape = Make({{0, 0}, {1, 0}});
    pool->AddShape(shape);
    Step(4);
    // Puts the shape in the state of one being dragged: full scale, slightly shrunken pieces and a
    // position far from its slot.
    shape->Object().SetLocalScale({1, 1, 1});
    shape->SetPieceScale(0.9f);
    shape->Object().SetPosition({5, 6, 0});
    pool->ReturnShapeWithAnim(shape);
    // The call itself covers the first third, 0.9 + 0.1 / 3 = 0.9333. The next frame must still
    // fall short of the end and the one after it must land exactly.
    EXPECT_NEAR(shape->PieceScale(), 0.9f + 0.1f / 3, 1e-5f);
    Step();
    EXPECT_NE(shape->Object().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    Step();
    EXPECT_EQ(shape->Object().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(shape->PieceScale(), 1);
    EXPECT_NEAR(shape->CenterPoint().x, pool->Holders()[0]->Object().Position().x, 1e-5f);
    // Returning a shape that no slot holds has to be harmless; the test only needs the call to
    // come back.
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
    // The shape has already left its slot, so removing it again must change nothing.
    pool->RemoveShape(a);
    pool->Clear();
    // Destroyed objects are gone once the frame has run. Shape b was still in a slot and dies with
    // Clear, while a was detached before and survives.
    Step();
    EXPECT_FALSE(b);
    EXPECT_TRUE(a);
    EXPECT_TRUE(pool->Shapes().empty());
    for (auto& holder : pool->Holders())
        EXPECT_FALSE(holder->GetShape());
}

// The shape table's tray check against real slots: a bar it lets through, in every slot of a
// tray laid out as the game's, is the shape a press anywhere on one of its pieces picks up; a
// bar it refuses is one where some press on a piece would pick up the neighbour.
TEST_F(Tray, TheShapeTableCheckRefusesExactlyTheShapesAPressCouldMistake) {
    ShapePoolConfig config;
    config.position = {0, -5.4f, 0};
    config.width = 8.5f;
    config.padding = 0.15f;
    config.space = 0.3f;
    config.holderCount = 3;
    Build(config);
    ShapeTableLimits limits;
    limits.boardRows = 8;
    limits.spacing = 0.05f;
    // Eight tiles and seven gaps fill the width of 8.5: (8.5 - 0.35) / 8 = 1.01875.
    limits.tileSize = (8.5f - 7 * limits.spacing) / 8;
    limits.shapeScale = pool->Holders()[0]->ShapeScale();
    limits.slotPitch = pool->SlotPitch();
    int accepted = 0;
    for (int length = 1; length <= limits.boardRows; ++length) {
        SCOPED_TRACE(length);
        std::vector<Coord> bar;
        for (int x = 0; x < length; ++x)
            bar.push_back({x, 0});
        bool passes = true;
        try {
            ShapeProvider({{bar, 1}}).Validate(limits, "bars.json");
        } catch (const AssetException&) {
            passes = false;
        }
        accepted += passes ? 1 : 0;
        // The frame after Clear lets the previous bars disappear, so their colliders cannot answer
        // the presses tested next.
        pool->Clear();
        Step();
        std::vector<Handle<Shape>> shapes;
        for (size_t slot = 0; slot < pool->Holders().size(); ++slot) {
            auto shape = ShapeTemplates::ShapeTemplate().Instantiate();
            shape->Init({bar, 0, limits.tileSize, limits.spacing});
            pool->AddShape(shape);
            shapes.push_back(shape);
        }
        // Lets the grow animation finish, since the presses must hit shapes at their resting size
        // and place.
        Step(10);
        bool mistaken = false;
        // 0.49 of the scaled tile instead of half keeps the outer presses just inside the piece,
        // off the border where neighbours might tie.
        const float edge = 0.49f * limits.tileSize * limits.shapeScale;
        for (const Handle<Shape>& shape : shapes)
            for (const auto& piece : *shape)
                for (float dx : {-edge, 0.0f, edge}) {
                    const Vec3 at = piece->Object().Position();
                    Handle<BoxCollider2D> hit = Physics2D::OverlapPoint({at.x + dx, at.y});
                    // One bad press is enough. A press that hits nothing counts as a mistake just
                    // like one that picks another slot's shape.
                    mistaken = mistaken || !hit || hit->GetComponent<Shape>() != shape;
                }
        EXPECT_EQ(passes, !mistaken);
    }
    // The game's own longest bar, five cells, still fits.
    EXPECT_EQ(accepted, 5);
}
