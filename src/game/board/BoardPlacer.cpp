/*
 * Places whole shapes on the board, either at once or as a coroutine that flies the dragged
 * shape's pieces to their cells and then clears the completed lines. The animated drop takes its
 * target cell and its lines from the board's drop preview, and starts the flight and the clearing
 * through the board. Pieces are added to the board only when all flights have ended, and the lines
 * are cleared after that. The board can be destroyed at any suspension, so the routines that go on
 * using it afterwards check a handle to it first.
 */
#include "game/board/BoardPlacer.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/board/Board.h"
#include "game/routines/SimpleRoutine.h"
#include "game/shapes/Shape.h"

Routine BoardPlacer::HandlePlaceDragShape() {
    Board& board = _board;
    DropPreview& preview = board._preview;
    if (!preview.Match())
        co_return;
    // Tested after each co_await: once the board is gone, the references `board` and `preview`
    // dangle, so the routine must end without touching them.
    const Handle<Board> self(&board);
    // Counts this placement while its frame lives, however it ends; the count lives as long as
    // the board.
    struct Placing {
        Handle<Board> board;
        int& count;
        Placing(Board& b, int& c) : board(&b), count(c) { ++count; }
        ~Placing() {
            if (board)
                --count;
        }
        Placing(const Placing&) = delete;
        Placing& operator=(const Placing&) = delete;
    } placing(board, _placingCount);

    preview.ForgetRecolouring();
    board.ClearDecorativePieceEffect();
    Handle<Shape> shape = board._draggingShape;
    // Counted before the flight starts, because AddShapeWithAnim destroys the shape's object.
    board.Scored.Raise(static_cast<int>(shape->Count()));
    board.PlaySoundClipIfCan(board.placeShapeClip, Board::CLIP_VOLUME);
    Routine flight = board.AddShapeWithAnim(shape, *preview.Match());
    co_await flight;
    if (!self)
        co_return;
    // The match stays set for the whole flight and is dropped only once the pieces have landed.
    preview.ClearMatch();
    board._draggingShape = nullptr;
    if (!preview.Lines().empty()) {
        // The first line's length stands for all of them: two lines of 8 cells score 16, and a
        // cell lying on both counts twice.
        board.Scored.Raise(static_cast<int>(preview.Lines().size() * preview.Lines()[0].size()));
        Routine clearing = board.CompleteMatchLines();
        co_await clearing;
        if (!self)
            co_return;
    }
    // Cleared last, since both the score and CompleteMatchLines read the lines from the preview.
    preview.ClearLines();
}

Routine BoardPlacer::AddShapeWithAnim(Handle<Shape> shape, Coord coordinate) {
    Board& board = _board;
    if (!board.CanPlaceShape(shape, coordinate)) {
        Log::Error("Overlap Shape");
        co_return;
    }
    const Handle<Board> self(&board);
    std::vector<Handle<BoardTile>> targetBoardTiles;
    std::vector<Handle<Piece>> pieces;
    // Entry j of both vectors belongs to the same piece. The pieces are held here because the
    // shape they are iterated from is destroyed before they fly.
    for (const auto& piece : *shape) {
        targetBoardTiles.push_back(board.Item(coordinate + piece->LocalCoordinate()));
        pieces.push_back(piece);
    }
    // The pieces leave the shape before its object is destroyed, so that they are no longer its
    // children then; their start points are read after the move.
    for (auto& piece : pieces)
        piece->Object().SetParent(nullptr, true);
    std::vector<Vec3> piecesStartPoints;
    for (auto& piece : pieces)
        piecesStartPoints.push_back(piece->Object().Position());
    // The first piece's scale serves as the start scale of all; the test keeps front() off an
    // empty vector.
    const float startPieceSize = pieces.empty() ? 1.0f : pieces.front()->Scale();
    const float targetPieceSize = 1.0f;
    board.Object().GetWorld().Destroy(shape->Object());

    std::vector<Routine> tweens;
    for (size_t j = 0; j < pieces.size(); ++j) {
        tweens.push_back(SimpleRoutine::MoveTowardsEnumerator(
            0, 1,
            [piece = pieces[j], target = targetBoardTiles[j], start = piecesStartPoints[j],
             startPieceSize, targetPieceSize](float n) {
                // A piece or cell may vanish in mid-flight, and its step is then skipped. The
                // cell's position is read anew at each step, so the flight follows a board that
                // moves. The scale runs linearly to 1: from 0.6 it is 0.8 at n = 0.5.
                if (!piece || !target)
                    return;
                piece->Object().SetPosition(Vec3::Lerp(start, target->Object().Position(), n));
                piece->SetScale(startPieceSize + (targetPieceSize - startPieceSize) * n);
                piece->SetIsFront(false);
            },
            nullptr, Board::PIECE_FLIGHT_SPEED));
    }
    Routine allFlights = SimpleRoutine::MergeParallel(std::move(tweens), &board, nullptr, nullptr);
    co_await allFlights;
    if (!self)
        co_return;
    // Pairs that lost their piece or their cell during the flight are left out.
    for (size_t j = 0; j < pieces.size(); ++j)
        if (pieces[j] && targetBoardTiles[j])
            board.AddPiece(pieces[j], targetBoardTiles[j]->LocalCoordinate());
}

Routine BoardPlacer::CompleteMatchLines() {
    Board& board = _board;
    std::vector<Routine> lines;
    for (const DropPreview::Line& line : board._preview.Lines())
        lines.push_back(board.CompleteLine(line));
    Routine allLines = SimpleRoutine::MergeParallel(std::move(lines), &board, nullptr, nullptr);
    co_await allLines;
}

// The line is taken by value, so the coroutine frame owns its copy and does not depend on the
// preview's list while it is suspended.
Routine BoardPlacer::CompleteLine(DropPreview::Line line) {
    Board& board = _board;
    const Handle<Board> self(&board);
    board.PlaySoundClipIfCan(board.matchLineClip, Board::CLIP_VOLUME);
    for (Coord c : line) {
        auto cell = board.Item(c);
        // Lines are cleared in parallel, so a cell shared by two of them may already be empty; the
        // second line skips it but still waits, keeping its pace.
        if (cell && cell->GetTile()) {
            auto piece = cell->GetTile().As<Piece>();
            if (!piece)
                throw InvalidCastException("A board cell holds a tile that is not a piece");
            // The piece leaves the board first, then the burst reads its position and colour, and
            // only then is it destroyed.
            board.RemovePiece(piece);
            if (board._breakEffect)
                board._breakEffect->Burst(piece->Object().Position(), piece->Color(),
                                          Board::BREAK_EFFECT_LIFETIME);
            board.Object().GetWorld().DestroyImmediate(piece->Object());
        }
        co_await WaitSeconds{Board::CELL_CLEAR_INTERVAL};
        if (!self)
            co_return;
    }
}

void BoardPlacer::AddShape(const Handle<Shape>& shape, Coord coordinate) {
    Board& board = _board;
    if (!board.CanPlaceShape(shape, coordinate)) {
        Log::Error("Overlap Shape");
        return;
    }
    shape->Object().SetParent(&board.Object(), true);
    shape->SetCoordinate(coordinate);
    // The coordinate itself may have no cell: BoardOccupancy tests only the cells under pieces, so
    // a shape whose lowest piece offset is 1 can fit at x = -1. The shape then keeps the position
    // it had.
    if (auto cell = board.Item(coordinate))
        shape->Object().SetPosition(cell->Object().Position());
    for (const auto& piece : *shape)
        board.AddPiece(piece, coordinate + piece->LocalCoordinate());
    board.OnAddShape(shape);
}
