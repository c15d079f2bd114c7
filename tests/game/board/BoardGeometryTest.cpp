/*
 * Checks the board's nearest-cell lookup and drop matching against plain calculations made afresh
 * from the transforms, so that a value the board failed to update shows as a mismatch. The tests
 * move the board, its parent and a dragged shape at random, probe the floats around each cell
 * edge, and sample the spans in which one cell stays nearest. The squared snap bound is tested on
 * its own against the square root it stands in for.
 */
#include "BoardFixture.h"

#include "game/board/BoardGeometry.h"
#include "game/shapes/BoxGrid.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using BoardGeometryTest = BoardFixture;

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

// The nearest cell as the board defines it, from the board's own transform every time.
Coord NearestByDefinition(const Board& board, Vec2 p) {
    const Vec3 centre = board.Object().Position();
    // The centre of cell (0, 0): half the width back from the board's centre, then half a tile in.
    // With width 8 and a tile of 0.95 that is -4 + 0.475 = -3.525 on each axis for a board at
    // zero.
    const Vec2 origin{centre.x - board.Width() / 2 + board.TileSize() / 2,
                      centre.y - board.Width() / 2 + board.TileSize() / 2};
    return board.GetBoxGrid()->GetNearestCoordinateForRelativePosition(p - origin);
}

// The drop origin a drag frame must show for the dragged shape, from the transforms.
std::optional<Coord> MatchByDefinition(const Board& board, const Handle<Shape>& shape) {
    const Piece& anchor = *shape->Pieces().front();
    const Vec3 at = anchor.Object().Position();
    const Coord nearest = NearestByDefinition(board, at.ToVec2());
    const Handle<BoardTile> cell = board.Item(nearest);
    // The nearest coordinate is not limited to the board, so there may be no tile there.
    if (!cell)
        return std::nullopt;
    // Converts the anchor's cell to the shape's origin: an anchor with local cell (1, 0) over (3,
    // 3) gives origin (2, 3).
    const Coord origin = nearest - anchor.LocalCoordinate();
    if (!board.CanPlaceShape(shape, origin))
        return std::nullopt;
    // A distance equal to the radius still snaps.
    if ((at - cell->Object().Position()).Magnitude() > board.TileSize() * Board::SNAP_RADIUS_FACTOR)
        return std::nullopt;
    return origin;
}

} // namespace

TEST(BoardGeometryBound, ASquaredDistanceIsWithinTheBoundExactlyWhenItsRootIsWithinTheRadius) {
    // Includes radii whose squares leave the float range: 1e-30 squares to zero and 3e38 to
    // infinity, while 1e19 still has a finite square. No root is within a negative or NaN radius.
    const float radii[] = {0.0f, -0.0f,        1e-30f, 0.475f, 0.48390625f, 0.95f * 0.5f * 1.01875f,
                           1.0f, 3.7f,         1e19f,  3e38f,  INF,         -1.0f,
                           -INF, std::nanf("")};
    for (const float radius : radii) {
        const float bound = BoardGeometry::SquaredRadiusBound(radius);
        std::vector<float> distances = {0.0f, 1e-45f, INF, std::nanf("")};
        if (std::isfinite(bound)) {
            // For a positive bound, steps four floats down and then tests nine in a row, the bound
            // in the middle, so a bound off by a single float is caught.
            float d = bound;
            for (int i = 0; i < 4; ++i)
                d = std::nextafter(d, 0.0f);
            for (int i = 0; i < 9; ++i, d = std::nextafter(d, INF))
                distances.push_back(d);
        }
        const float square = radius * radius;
        if (std::isfinite(square))
            distances.push_back(square);
        for (const float d : distances)
            EXPECT_EQ(d <= bound, std::sqrt(d) <= radius) << "radius " << radius << ", d " << d;
    }
}

TEST_F(BoardGeometryTest, NearestCellsAndSnapsFollowEveryMoveOfTheBoardAndItsParent) {
    GameObject& holder = world.CreateObject("Holder");
    BuildBoard();
    board->Object().SetParent(&holder, true);
    auto shape = MakeShape({{0, 0}, {1, 0}, {0, 1}});
    // An occupied cell makes some drops fail: with this shape, origins (5, 5), (4, 5) and (5, 4)
    // are blocked.
    Lay({5, 5});
    // Taken once, before any scaling; it only sets the size of the random moves.
    const float pitch = board->TileSize() + board->Spacing();
    Vec3 anchor = CellPosition({3, 3});
    // Each frame changes the board, its parent or the anchor, never two of them, and the changes
    // add up over the run.
    for (int frame = 0; frame < 400; ++frame) {
        const std::string at = "frame " + std::to_string(frame);
        switch (Random::Range(0, 10)) {
        case 0:
            board->Object().SetPosition(board->Object().Position() +
                                        Vec3{Random::Range(-0.2f, 0.2f), 0, 0});
            break;
        case 1:
            holder.SetLocalScale(Vec3{1, 1, 1} * Random::Range(0.8f, 1.2f));
            break;
        case 2:
            // Half the draws return to exactly zero, so both upright and tilted boards are met.
            holder.SetLocalRotation(Random::Value() < 0.5f ? 0.0f : Random::Range(-3.0f, 3.0f));
            break;
        case 3:
            board->Object().SetLocalScale(Vec3{1, 1, 1} * Random::Range(0.9f, 1.1f));
            break;
        case 4:
            // Some a cell beyond the left edge.
            anchor = CellPosition({Random::Range(0, 8), Random::Range(0, 8)}) -
                     Vec3{Random::Value() < 0.2f ? 2 * pitch : 0, 0, 0};
            break;
        default:
            // Mostly small steps, so the anchor stays on its cell for frames on end.
            anchor +=
                Vec3{Random::Range(-0.12f, 0.12f) * pitch, Random::Range(-0.12f, 0.12f) * pitch, 0};
            break;
        }
        DragAnchorTo(shape, anchor);
        // Read back rather than reusing `anchor`: the shape is moved by a difference, and rounding
        // can leave its first piece slightly off the target.
        const Vec3 now = shape->Pieces().front()->Object().Position();
        ASSERT_EQ(board->GetNearestCoordinate(now.ToVec2()),
                  NearestByDefinition(*board, now.ToVec2()))
            << at;
        ASSERT_EQ(board->MatchCoordinateForDragShape(), MatchByDefinition(*board, shape)) << at;
        for (size_t i = 0; i < shape->Count(); ++i) {
            // There is a decorator for each piece of the shape, and they show or hide together
            // with the match.
            const Piece& decorator = *board->decoratePieces[i];
            ASSERT_EQ(decorator.Shown(), board->MatchCoordinateForDragShape().has_value()) << at;
            if (decorator.Shown()) {
                // Compared exactly, so a decorator left where its cell was before the board moved
                // fails.
                ASSERT_EQ(decorator.Object().Position(), CellPosition(decorator.LocalCoordinate()))
                    << at << " decorator " << i;
            }
        }
    }
}

TEST_F(BoardGeometryTest, TheNearestCellIsTheGridsAtEveryCellEdgeAndOffTheBoard) {
    struct Case {
        int rows;
        float width;
        Vec3 position;
    };
    // After a plain board, two with widths that do not divide evenly and positions away from zero,
    // where rounding differs.
    const Case cases[] = {
        {8, 8, {0, 0, 0}}, {8, 7.37f, {0.3f, -1.7f, 0}}, {10, 9.13f, {-123.4567f, 98.7654f, 0}}};
    for (const Case& c : cases) {
        BoardConfig config;
        config.rows = c.rows;
        config.width = c.width;
        config.position = c.position;
        BuildBoard(config);
        const float pitch = board->GetBoxGrid()->TileSize() + board->GetBoxGrid()->Spacing();
        const Vec2 first = CellPosition({0, 0}).ToVec2();
        // Points that are not finite must also give the same cell both ways.
        std::vector<Vec2> points = {
            {std::nanf(""), first.y}, {first.x, INF}, {-INF, -INF}, {0.0f, -0.0f}};
        // 64 floats on either side of each edge between cells, from one below the board to one
        // above it, on both axes, the other axis on a cell or off the board.
        for (int k = -1; k <= c.rows + 1; ++k) {
            // Edge k lies half a pitch before the centre of cell k: for 8 rows, k = 0 is the outer
            // edge at -0.5 pitch and k = 8 the far one at 7.5.
            const Vec2 edge = first + Vec2{1, 1} * ((static_cast<float>(k) - 0.5f) * pitch);
            for (const float across : {first.y + pitch, first.y - 2 * pitch}) {
                float x = edge.x;
                float y = edge.y;
                for (int i = 0; i < 64; ++i) {
                    x = std::nextafter(x, -INF);
                    y = std::nextafter(y, -INF);
                }
                // Starts 64 floats below the edge and goes up one at a time, passing the edge
                // itself, where the choice between two cells hangs on the last bit.
                for (int i = 0; i < 128; ++i) {
                    points.push_back({x, across});
                    points.push_back({across, y});
                    x = std::nextafter(x, INF);
                    y = std::nextafter(y, INF);
                }
            }
        }
        // Random points from two pitches before the first centre to rows + 2 pitches after it: -2
        // to 10 for 8 rows, whose centres run from 0 to 7.
        const float span = static_cast<float>(c.rows) + 4;
        for (int i = 0; i < 500; ++i)
            points.push_back(first + Vec2{Random::Value(), Random::Value()} * (span * pitch) -
                             Vec2{2, 2} * pitch);
        for (const Vec2 p : points)
            ASSERT_EQ(board->GetNearestCoordinate(p), NearestByDefinition(*board, p))
                << c.rows << " rows, " << p;
        // BuildBoard does not remove the board before it, so each case clears its own.
        world.DestroyImmediate(board->Object());
    }
}

TEST_F(BoardGeometryTest, EveryPositionInsideACellsSpanHasThatCellNearest) {
    BoardConfig config;
    config.position = {0.3f, -1.7f, 0};
    BuildBoard(config);
    BoardGeometry geometry;
    // A geometry apart from the board's own: it needs the row count and then the board's placement
    // before it can give a span.
    geometry.Reset(board->Rows());
    geometry.Sync(*board);
    // The last two lie off the board; they must come back as they are, not moved to the nearest
    // edge cell.
    const Coord cells[] = {{0, 0}, {7, 7}, {3, 5}, {-2, 9}, {40, -40}};
    for (const Coord cell : cells) {
        const std::optional<BoardGeometry::CellSpan> span = geometry.SpanOf(cell);
        ASSERT_TRUE(span) << cell;
        // The corners belong to the span: its low and high ends are both inclusive.
        const Vec2 corners[] = {
            span->low, span->high, {span->low.x, span->high.y}, {span->high.x, span->low.y}};
        for (const Vec2 corner : corners)
            EXPECT_EQ(board->GetNearestCoordinate(corner), cell) << cell << " " << corner;
        for (int i = 0; i < 200; ++i) {
            const Vec2 p{Random::Range(span->low.x, span->high.x),
                         Random::Range(span->low.y, span->high.y)};
            ASSERT_EQ(board->GetNearestCoordinate(p), cell) << cell << " " << p;
        }
    }
}
