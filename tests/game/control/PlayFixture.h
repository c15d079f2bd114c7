/*
 * Builds a playable scene for the control tests and offers helpers to act on it and to read it
 * back. A test calls Build once, after seeding the store if it needs to, and then works in board
 * cells and tray slots, which the helpers turn into world points and then screen pixels. Pointer
 * helpers set the input and run one frame; animations continue over later frames, so results are
 * read after Settle. Input, log, played clips, random numbers and the current store are global,
 * and SetUp resets them so that tests do not affect each other.
 */
#pragma once

#include "app/ClipFactory.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/Board.h"
#include "game/board/BoardConfig.h"
#include "game/board/BoardTemplates.h"
#include "game/control/GameManager.h"
#include "game/control/GamePlayManager.h"
#include "game/control/LevelManager.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapePool.h"
#include "game/shapes/ShapePoolConfig.h"
#include "game/shapes/ShapeProvider.h"
#include "game/shapes/ShapeTemplates.h"
#include "game/shapes/TileHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The game scene in miniature: camera, 8 x 8 board, 3-slot tray and drag controller, with a
// shape table chosen by the test, an in-memory store and a pointer driven in world units.
class PlayFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        Log::Clear();
        Input::Reset();
        AudioSource::ClearPlayed();
        KeyValueStore::SetCurrent(&store);
        // A fixed seed makes the random choices repeat from run to run.
        Random::Seed(7);
    }
    void TearDown() override {
        Input::Reset();
        // The store is a member of this fixture, so the global pointer must be cleared before the
        // fixture is destroyed.
        KeyValueStore::SetCurrent(nullptr);
    }

    // Builds the scene; `withLevel` adds the game state, which switches the controller on.
    void Build(std::vector<ShapeAndProbability> table, bool withLevel = true) {
        // Objects are created between BeginBuild and EndBuild in order of need: the controller
        // takes the board and tray, and the level takes the board and controller. With `withLevel`
        // false, `level` stays an empty handle.
        world.BeginBuild();
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.SetPosition(Vec3{0, 0, -10});
        cameraObject.AddComponent<Camera>()->orthographicSize = 8;

        BoardConfig boardConfig;
        boardConfig.position = Vec3{0, 1.25f, 0};
        boardConfig.width = 8.5f;
        boardConfig.rows = 8;
        boardConfig.placeShapeClip = ClipFactory::Drop();
        boardConfig.matchLineClip = ClipFactory::Line();
        board = BoardTemplates::BuildBoard(nullptr, boardConfig);

        ShapePoolConfig trayConfig;
        trayConfig.position = Vec3{0, -5.4f, 0};
        trayConfig.width = 8.5f;
        trayConfig.padding = 0.15f;
        trayConfig.space = 0.3f;
        pool = ShapeTemplates::BuildShapePool(nullptr, trayConfig);

        GamePlayManager::Setup setup;
        setup.pool = pool;
        setup.board = board;
        setup.shapeTemplate = ShapeTemplates::ShapeTemplate();
        setup.shapeProvider = std::make_shared<ShapeProvider>(std::move(table));
        setup.returnShapeClip = ClipFactory::Return();
        setup.overClip = ClipFactory::GameOver();
        controller =
            world.CreateObject("GamePlayManager").AddComponent<GamePlayManager>(std::move(setup));
        if (withLevel)
            level = world.CreateObject("LevelManager")
                        .AddComponent<Game::LevelManager>(board, controller);
        world.EndBuild();
        // Lets the opening animations end, so that a test starts with the tray at rest.
        Settle();
    }

    // The table has a single entry, so the provider has no other shape to pick and a test knows
    // what the slots hold.
    static std::vector<ShapeAndProbability> Singles() { return {{{Coord{0, 0}}, 1}}; }
    static std::vector<ShapeAndProbability> Dominoes() { return {{{Coord{0, 0}, Coord{1, 0}}, 1}}; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.RunFrame(FRAME);
    }
    // Runs frames until nothing animates any more (at most 10 s).
    void Settle() {
        // The count is checked before stepping, so a scene at rest runs no frame at all. Reaching
        // the limit ends the wait without failing the test.
        for (int i = 0; i < 600 && world.Routines().RunningCount() > 0; ++i)
            Step();
    }

    Vec2 ToScreen(Vec2 point) const {
        const Vec3 screen = Camera::Main()->WorldToScreenPoint(Vec3{point.x, point.y, 0});
        return Vec2{screen.x, screen.y};
    }
    // The position is converted before the frame runs, and the controller sees the press in that
    // frame.
    void Press(Vec2 point) {
        Input::PressPointer(ToScreen(point));
        Step();
    }
    void Move(Vec2 point) {
        Input::MovePointer(ToScreen(point));
        Step();
    }
    void Release(Vec2 point) {
        Input::ReleasePointer(ToScreen(point));
        Step();
    }

    // Slots count from 0 to 2. The handle is empty once the slot's shape has been placed.
    Handle<Shape> SlotShape(int slot) const {
        return pool->Holders()[static_cast<size_t>(slot)]->GetShape();
    }
    Vec2 SlotPoint(int slot) const {
        const Vec3 p = pool->Holders()[static_cast<size_t>(slot)]->Object().Position();
        return Vec2{p.x, p.y};
    }
    Vec2 CellPoint(Coord cell) const {
        const Vec3 p = board->Item(cell)->Object().Position();
        return Vec2{p.x, p.y};
    }
    // The pointer position that puts the dragged shape's origin on `cell`.
    Vec2 PointerFor(Coord cell) const {
        // Needs a drag in progress. The shape is assumed to move as far as the pointer does, so
        // the pointer is shifted by the distance from the shape's origin to the cell. With the
        // pointer at (-2, -5), the origin at (-2.5, -4) and the cell at (1, 2), the result is
        // (1.5, 1).
        const Vec3 origin = controller->DraggingShape()->Object().Position();
        const Vec2 pointer = controller->MouseWorldPoint();
        const Vec2 target = CellPoint(cell);
        return Vec2{pointer.x + target.x - origin.x, pointer.y + target.y - origin.y};
    }
    // Picks the slot's shape up, lets the lift finish and moves its origin onto `cell`; the
    // pointer stays down.
    void DragTo(int slot, Coord cell) {
        Press(SlotShape(slot)->CenterPoint());
        // During the lift the shape still moves relative to the pointer. An offset measured before
        // it ends would put the origin on the wrong spot.
        Step(10);
        Move(PointerFor(cell));
    }
    // Drags onto `cell` and releases; the drop then runs on.
    void DropAt(int slot, Coord cell) {
        DragTo(slot, cell);
        // Releases exactly where the pointer already is, so letting go does not shift the shape
        // off the cell.
        Release(controller->MouseWorldPoint());
    }

    // Puts a piece straight onto the board without a drag, to prepare a position. The cell should
    // be empty.
    void FillCell(Coord cell, int color = 0) {
        Handle<Piece> piece = board->pieceTemplate.Instantiate(Vec3{});
        piece->SetColor(color);
        board->AddPiece(piece, cell);
    }
    bool Occupied(Coord cell) const { return board->Item(cell)->HasContent(); }
    int Filled() const {
        int count = 0;
        for (const auto& tile : board->BoardTiles())
            count += tile->HasContent() ? 1 : 0;
        return count;
    }
    // Counts plays since SetUp, so clips played while the scene was built are included. The name
    // must match in full.
    int Plays(const std::string& clip) const {
        const auto& played = AudioSource::Played();
        return static_cast<int>(
            std::count_if(played.begin(), played.end(),
                          [&](const AudioSource::PlayedClip& p) { return p.clip == clip; }));
    }
    bool LogHas(const std::string& text) const { return Log::Contains(text); }

    // Declared before the world, so it is destroyed after it: members go in reverse order.
    KeyValueStore store{":memory:"};
    World world;
    Handle<Board> board;
    Handle<ShapePool> pool;
    Handle<GamePlayManager> controller;
    Handle<Game::LevelManager> level;
};
