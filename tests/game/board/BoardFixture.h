#pragma once

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "game/board/Board.h"
#include "game/board/BoardConfig.h"
#include "game/board/BoardTemplates.h"
#include "game/board/BoardTile.h"
#include "game/shapes/Piece.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapeTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A camera, a board built like the game's and helpers to lay pieces and make shapes, with an
// in-memory store so the sound switch reads its default (on).
class BoardFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        Log::Clear();
        AudioSource::ClearPlayed();
        KeyValueStore::SetCurrent(&store);
        Random::Seed(11);
        BoardTile::DebugCoordinate = false;
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>();
    }
    void TearDown() override {
        BoardTile::DebugCoordinate = false;
        KeyValueStore::SetCurrent(nullptr);
    }

    Handle<Board> BuildBoard(BoardConfig config = {}) {
        if (!config.placeShapeClip)
            config.placeShapeClip =
                std::make_shared<AudioClip>("place", std::vector<int16_t>{0}, 8000);
        if (!config.matchLineClip)
            config.matchLineClip =
                std::make_shared<AudioClip>("line", std::vector<int16_t>{0}, 8000);
        board = BoardTemplates::BuildBoard(nullptr, config);
        return board;
    }

    // An R x R board one unit per cell, in place of the board built before.
    Handle<Board> BuildSquareBoard(int rows) {
        if (board)
            world.DestroyImmediate(board->Object());
        BoardConfig config;
        config.rows = rows;
        config.width = static_cast<float>(rows);
        return BuildBoard(config);
    }

    // A piece of colour `color` lying on cell `at`, as a landed piece would.
    Handle<Piece> Lay(Coord at, int color = 0) {
        auto piece = ShapeTemplates::PieceTemplate().Instantiate();
        piece->SetColor(color);
        board->AddPiece(piece, at);
        return piece;
    }
    // Lays pieces on every cell for which `filled(x, y)` holds.
    template <class F> void LayWhere(F filled, int color = 0) {
        for (int x = 0; x < board->Rows(); ++x)
            for (int y = 0; y < board->Rows(); ++y)
                if (filled(x, y))
                    Lay({x, y}, color);
    }

    Handle<Shape> MakeShape(std::vector<Coord> cells, int color = 1) {
        auto shape = ShapeTemplates::ShapeTemplate().Instantiate();
        shape->Init({std::move(cells), color, board->TileSize(), board->Spacing()});
        return shape;
    }

    Vec3 CellPosition(Coord c) const { return board->Item(c)->Object().Position(); }

    // Drags `shape` so its anchor (first piece) sits at `anchorWorld` and runs a drag frame.
    void DragAnchorTo(const Handle<Shape>& shape, Vec3 anchorWorld) {
        const Vec3 anchor = shape->Pieces().front()->Object().Position();
        shape->Object().SetPosition(shape->Object().Position() + (anchorWorld - anchor));
        board->SetDraggingShape(shape);
        board->OnDragShape();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.RunFrame(FRAME);
    }

    KeyValueStore store{":memory:"};
    World world;
    Handle<Board> board;
};
