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
#include "game/shapes/ShapeTemplates.h"
#include "game/shapes/TileHolder.h"

#include <benchmark/benchmark.h>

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

void BM_BoardOnDragShapeFivePiecesOverHalfFullBoard(benchmark::State& state) {
    BoardScene scene;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y)
            scene.Fill(Coord{x, y});
    // Row 3 is complete but for the cells under the L, so the preview recolours a line too.
    Handle<Shape> shape = scene.MakeShape({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}});
    scene.board->SetDraggingShape(shape);
    const Vec3 a = scene.board->Item(Coord{2, 4})->Object().Position();
    const Vec3 b = scene.board->Item(Coord{4, 5})->Object().Position();
    bool flip = false;
    for (auto _ : state) {
        shape->Object().SetPosition(flip ? a : b);
        flip = !flip;
        scene.board->OnDragShape();
        benchmark::DoNotOptimize(scene.board->MatchCoordinateForDragShape());
    }
}
BENCHMARK(BM_BoardOnDragShapeFivePiecesOverHalfFullBoard)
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
}
BENCHMARK(BM_WholeHeadlessGameFirstFit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
