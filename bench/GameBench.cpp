#include "app/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/board/Board.h"
#include "game/board/BoardConfig.h"
#include "game/board/BoardTemplates.h"
#include "game/control/GamePlayManager.h"
#include "game/control/LevelManager.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapePool.h"
#include "game/shapes/ShapeProvider.h"
#include "game/shapes/ShapeTableLimits.h"
#include "game/shapes/ShapeTemplates.h"
#include "game/shapes/TileHolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A world with a camera and an 8 x 8 board, for the board's own operations.
struct BoardScene {
    World world;
    Handle<Board> board;

    BoardScene() {
        world.CreateObject("Main Camera").AddComponent<Camera>();
        BoardConfig config;
        board = BoardTemplates::BuildBoard(nullptr, config);
    }
    void Fill(Coord cell) {
        Handle<Piece> piece = board->pieceTemplate.Instantiate(Vec3{});
        board->AddPiece(piece, cell);
    }
    Handle<Shape> MakeShape(std::vector<Coord> cells) {
        Handle<Shape> shape = ShapeTemplates::ShapeTemplate().Instantiate(Vec3{});
        shape->Init(InitParams{std::move(cells), 1, board->TileSize(), board->Spacing()});
        return shape;
    }
};

// Rows 0 to 3 full and a 5-piece L dragged over the free half.
struct HalfFullBoardDrag {
    BoardScene scene;
    Handle<Shape> shape;

    HalfFullBoardDrag() {
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 4; ++y)
                scene.Fill(Coord{x, y});
        shape = scene.MakeShape({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}});
        scene.board->SetDraggingShape(shape);
    }
    Vec3 Cell(Coord c) const { return scene.board->Item(c)->Object().Position(); }
    // One drag frame per iteration, the shape's origin (its anchor) visiting `stops` in turn.
    void Run(benchmark::State& state, const std::vector<Vec3>& stops) {
        size_t next = 0;
        for (auto _ : state) {
            shape->Object().SetPosition(stops[next]);
            next = next + 1 == stops.size() ? 0 : next + 1;
            scene.board->OnDragShape();
            benchmark::DoNotOptimize(scene.board->MatchCoordinateForDragShape());
        }
    }
};

// The anchor lands on another cell every frame, both with a match.
void BM_BoardOnDragShapeFivePiecesOverHalfFullBoard(benchmark::State& state) {
    HalfFullBoardDrag drag;
    drag.Run(state, {drag.Cell({2, 4}), drag.Cell({4, 5})});
}
BENCHMARK(BM_BoardOnDragShapeFivePiecesOverHalfFullBoard)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A steady drag: the anchor moves inside one cell's snap radius, the match stays.
void BM_BoardOnDragShapeFivePiecesOverHalfFullBoardAnchorUnchanged(benchmark::State& state) {
    HalfFullBoardDrag drag;
    const Vec3 a = drag.Cell({2, 4});
    drag.Run(state, {a, a + Vec3{0.12f, -0.08f, 0}, a + Vec3{-0.1f, 0.15f, 0}});
}
BENCHMARK(BM_BoardOnDragShapeFivePiecesOverHalfFullBoardAnchorUnchanged)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A sweep along row 4, one cell per frame: six origins fit, the last two push the L off the
// board.
void BM_BoardOnDragShapeFivePiecesOverHalfFullBoardAnchorChanged(benchmark::State& state) {
    HalfFullBoardDrag drag;
    std::vector<Vec3> stops;
    for (int x = 0; x < 8; ++x)
        stops.push_back(drag.Cell({x, 4}));
    drag.Run(state, stops);
}
BENCHMARK(BM_BoardOnDragShapeFivePiecesOverHalfFullBoardAnchorChanged)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GameOverTestThreeShapesOnCheckerboard(benchmark::State& state) {
    BoardScene scene;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if ((x + y) % 2 == 1)
                scene.Fill(Coord{x, y});
    const std::vector<Handle<Shape>> tray = {
        scene.MakeShape({{0, 0}, {1, 0}}),
        scene.MakeShape({{0, 0}, {1, 0}, {0, 1}, {1, 1}}),
        scene.MakeShape({{0, 0}, {0, 1}, {0, 2}, {1, 0}}),
    };
    for (auto _ : state) {
        bool any = false;
        for (const Handle<Shape>& shape : tray)
            any = any || scene.board->CanPlaceShapeAnyWhere(shape);
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_GameOverTestThreeShapesOnCheckerboard)->Repetitions(5)->ReportAggregatesOnly(true);

// The reference the two figures above are read against: an 8 x 8 board as one word, bit
// y * 8 + x a cell, with the same rules (origins on board cells, the shape inside the board,
// the snap to the anchor's nearest cell) and nothing else.
class BitBoard {
public:
    struct Shape {
        uint64_t cells = 0;
        // Bit y * 8 + x: origin (x, y) keeps the shape inside the board.
        uint64_t origins = 0;
    };
    // Cells relative to an origin whose box starts at (0, 0).
    static Shape MakeShape(const std::vector<Coord>& cells) {
        Shape shape;
        int width = 0, height = 0;
        for (Coord c : cells) {
            shape.cells |= uint64_t{1} << (c.y * 8 + c.x);
            width = std::max(width, c.x + 1);
            height = std::max(height, c.y + 1);
        }
        for (int y = 0; y + height <= 8; ++y)
            for (int x = 0; x + width <= 8; ++x)
                shape.origins |= uint64_t{1} << (y * 8 + x);
        return shape;
    }
    void Fill(Coord c) { occupied |= uint64_t{1} << (c.y * 8 + c.x); }
    bool Fits(const Shape& shape, int origin) const {
        return ((shape.origins >> origin) & 1) != 0 && (occupied & (shape.cells << origin)) == 0;
    }
    bool FitsAnyWhere(const Shape& shape) const {
        uint64_t fits = shape.origins;
        for (uint64_t cells = shape.cells; cells != 0 && fits != 0; cells &= cells - 1)
            fits &= ~(occupied >> std::countr_zero(cells));
        return fits != 0;
    }
    // The snap of a drag frame: nearest cell of a point in cell units, radius test, fit, and
    // the number of rows and columns the drop would complete.
    int DragFrame(const Shape& shape, float x, float y, int& lines) const {
        const int cx = static_cast<int>(std::nearbyint(x)),
                  cy = static_cast<int>(std::nearbyint(y));
        lines = 0;
        if (cx < 0 || cy < 0 || cx >= 8 || cy >= 8)
            return -1;
        const float dx = x - static_cast<float>(cx), dy = y - static_cast<float>(cy);
        const int origin = cy * 8 + cx;
        if (dx * dx + dy * dy > 0.475f * 0.475f || !Fits(shape, origin))
            return -1;
        const uint64_t after = occupied | (shape.cells << origin);
        for (int i = 0; i < 8; ++i) {
            lines += ((after >> (i * 8)) & 0xFF) == 0xFF;
            lines += ((after >> i) & 0x0101010101010101ull) == 0x0101010101010101ull;
        }
        return origin;
    }

    uint64_t occupied = 0;
};

void BM_BitBoardReferenceGameOverTestThreeShapesOnCheckerboard(benchmark::State& state) {
    BitBoard board;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if ((x + y) % 2 == 1)
                board.Fill(Coord{x, y});
    const BitBoard::Shape tray[] = {
        BitBoard::MakeShape({{0, 0}, {1, 0}}),
        BitBoard::MakeShape({{0, 0}, {1, 0}, {0, 1}, {1, 1}}),
        BitBoard::MakeShape({{0, 0}, {0, 1}, {0, 2}, {1, 0}}),
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.occupied);
        bool any = false;
        for (const BitBoard::Shape& shape : tray)
            any = any || board.FitsAnyWhere(shape);
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_BitBoardReferenceGameOverTestThreeShapesOnCheckerboard)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The sweep of the anchor-changed drag above on the bit board.
void BM_BitBoardReferenceDragFrame(benchmark::State& state) {
    BitBoard board;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y)
            board.Fill(Coord{x, y});
    const BitBoard::Shape shape = BitBoard::MakeShape({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}});
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.occupied);
        int lines = 0;
        benchmark::DoNotOptimize(board.DragFrame(shape, static_cast<float>(x), 4.0f, lines));
        benchmark::DoNotOptimize(lines);
        x = x == 7 ? 0 : x + 1;
    }
}
BENCHMARK(BM_BitBoardReferenceDragFrame)->Repetitions(5)->ReportAggregatesOnly(true);

// Plays whole games of the real scene at 60 frames per second, every animation running, with
// the pointer driven as a player would and the first shape that fits at its first origin.
class HeadlessGame {
public:
    HeadlessGame() {
        App::RegisterScenes(_world);
        App::Boot(_world);
    }

    // Returns the number of frames the game took.
    int Play(uint64_t seed) {
        Random::Seed(seed);
        Input::Reset();
        _world.LoadSceneNow("Main");
        int frames = 0;
        Handle<GamePlayManager> controller = Game::LevelManager::Instance()->GetGamePlayManager();
        while (!controller->IsOver() && frames < 200000) {
            std::optional<std::pair<Handle<Shape>, Coord>> move = FirstFit(*controller);
            if (!move)
                break;
            frames += Drop(*controller, move->first, move->second);
            ++moves;
        }
        lastComponentCount = _world.AllComponents().size();
        AudioSource::ClearPlayed();
        Log::Clear();
        return frames;
    }

private:
    static std::optional<std::pair<Handle<Shape>, Coord>>
    FirstFit(const GamePlayManager& controller) {
        const Board& board = *controller.GetBoard();
        for (const Handle<Shape>& shape : controller.Pool()->Shapes())
            for (const Handle<BoardTile>& tile : board.BoardTiles())
                if (board.CanPlaceShape(shape, tile->LocalCoordinate()))
                    return std::make_pair(shape, tile->LocalCoordinate());
        return std::nullopt;
    }

    static Vec2 Screen(Vec2 world) {
        const Vec3 p = Camera::Main()->WorldToScreenPoint(Vec3{world.x, world.y, 0});
        return Vec2{p.x, p.y};
    }

    int Step() {
        _world.RunFrame(FRAME);
        return 1;
    }

    int Drop(GamePlayManager& controller, const Handle<Shape>& shape, Coord cell) {
        int frames = 0;
        Input::PressPointer(Screen(shape->CenterPoint()));
        frames += Step();
        while (controller.Lifting())
            frames += Step();
        const Vec3 origin = shape->Object().Position();
        const Vec3 target = controller.GetBoard()->Item(cell)->Object().Position();
        const Vec2 pointer = controller.MouseWorldPoint();
        const Vec2 drop{pointer.x + target.x - origin.x, pointer.y + target.y - origin.y};
        Input::MovePointer(Screen(drop));
        frames += Step();
        Input::ReleasePointer(Screen(drop));
        frames += Step();
        while (controller.Placing())
            frames += Step();
        return frames;
    }

    World _world;

public:
    size_t lastComponentCount = 0;
    int64_t moves = 0;
};

void BM_WholeHeadlessGameFirstFit(benchmark::State& state) {
    HeadlessGame game;
    uint64_t seed = 1;
    int64_t frames = 0;
    for (auto _ : state)
        frames += game.Play(seed++);
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["components"] = static_cast<double>(game.lastComponentCount);
    state.counters["frames/game"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["moves/game"] =
        static_cast<double>(game.moves) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeHeadlessGameFirstFit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The reference the whole game is measured against, in the same run: the same rules (the same
// shape table and draws, a tray of three, first fit, rows and columns clearing, game over when
// no tray shape fits) on a 64-bit board, with no scene, no frames and no animation.
class BitBoardGame {
public:
    BitBoardGame() : _provider(ShapeProvider::Load(ShapeProvider::DEFAULT_NAME, Limits())) {}

    // Returns the number of moves the game took; each game goes on with the shared generator.
    int Play() {
        uint64_t board = 0;
        std::array<Piece, TRAY> tray{};
        int moves = 0;
        for (;;) {
            if (std::all_of(tray.begin(), tray.end(),
                            [](const Piece& piece) { return piece.mask == 0; }))
                for (Piece& piece : tray)
                    piece = PieceOf(_provider->GetRandomShape());
            bool placed = false;
            for (Piece& piece : tray) {
                if (!piece.mask)
                    continue;
                if (const std::optional<uint64_t> at = FirstFit(board, piece)) {
                    board = Clear(board | *at);
                    piece.mask = 0;
                    placed = true;
                    ++moves;
                    break;
                }
            }
            if (!placed)
                return moves;
        }
    }

private:
    static constexpr int SIZE = 8;
    static constexpr size_t TRAY = 3;

    // The board's rows; the tray geometry only has to let the game's own table load.
    static ShapeTableLimits Limits() { return ShapeTableLimits::For(SIZE, 1.0f, 0.05f, {}); }

    struct Piece {
        uint64_t mask = 0;
        int width = 0;
        int height = 0;
    };

    // The cells moved to the low corner (turned shapes reach below and left of their anchor).
    static Piece PieceOf(const std::vector<Coord>& cells) {
        int minX = cells.front().x;
        int minY = cells.front().y;
        for (const Coord& cell : cells) {
            minX = std::min(minX, cell.x);
            minY = std::min(minY, cell.y);
        }
        Piece piece;
        for (const Coord& cell : cells) {
            piece.mask |= uint64_t{1} << ((cell.y - minY) * SIZE + cell.x - minX);
            piece.width = std::max(piece.width, cell.x - minX + 1);
            piece.height = std::max(piece.height, cell.y - minY + 1);
        }
        return piece;
    }
    static std::optional<uint64_t> FirstFit(uint64_t board, const Piece& piece) {
        for (int y = 0; y + piece.height <= SIZE; ++y)
            for (int x = 0; x + piece.width <= SIZE; ++x) {
                const uint64_t at = piece.mask << (y * SIZE + x);
                if (!(board & at))
                    return at;
            }
        return std::nullopt;
    }
    static uint64_t Clear(uint64_t board) {
        constexpr uint64_t ROW = 0xFF;
        constexpr uint64_t COLUMN = 0x0101010101010101ull;
        uint64_t cleared = 0;
        for (int i = 0; i < SIZE; ++i) {
            if ((board & (ROW << (i * SIZE))) == ROW << (i * SIZE))
                cleared |= ROW << (i * SIZE);
            if ((board & (COLUMN << i)) == COLUMN << i)
                cleared |= COLUMN << i;
        }
        return board & ~cleared;
    }

    std::shared_ptr<ShapeProvider> _provider;
};

void BM_BitBoardGameReference(benchmark::State& state) {
    BitBoardGame game;
    Random::Seed(1);
    int64_t moves = 0;
    for (auto _ : state)
        moves += game.Play();
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["moves/game"] =
        static_cast<double>(moves) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BitBoardGameReference)->Unit(benchmark::kMicrosecond);

} // namespace
