/*
 * Runs one game from resume to game over and keeps its saved copy in step. Awake wires the
 * controller's and the board's events, puts any saved game onto the freshly filled board and tray,
 * then starts play and writes the first save. From there the events drive it: Scored raises the
 * score, MoveEnded writes a new save, and GameOver closes the game and blanks its save. The state
 * gates the writing, since KeepGame does nothing unless the state is Playing. Capture and Resume
 * are mirror images, so a change to what one stores needs the same change in the other.
 */
#include "game/control/LevelManager.h"

#include "base/MathUtils.h"
#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/board/Board.h"
#include "game/board/BoardTile.h"
#include "game/control/GameManager.h"
#include "game/control/GamePlayManager.h"
#include "game/shapes/Piece.h"
#include "game/shapes/PieceSprites.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapePool.h"
#include "game/shapes/TileHolder.h"
#include "game/storage/PrefManager.h"

#include <algorithm>

namespace Game {

LevelManager::LevelManager(Handle<Board> board, Handle<GamePlayManager> gamePlayManager)
    : _board(std::move(board)), _gamePlayManager(std::move(gamePlayManager)) {}

void LevelManager::Awake() {
    _instance = Handle<LevelManager>(this);
    if (!_gamePlayManager)
        throw InvalidOperationException("LevelManager needs the scene's GamePlayManager");
    Handle<Board> scoringBoard = _gamePlayManager->GetBoard();
    if (!scoringBoard)
        throw InvalidOperationException("LevelManager needs the GamePlayManager's board");
    _gamePlayManager->GameOver.Subscribe(*this, [this] { GamePlayManagerOnGameOver(); });
    scoringBoard->Scored.Subscribe(*this, [this](int score) { BoardOnScored(score); });
    _gamePlayManager->MoveEnded.Subscribe(*this, [this] { KeepGame(); });
    ResumeSavedGame();
    // StartTheGame has to come between the other two calls: the state is still None before it, and
    // KeepGame would then write nothing.
    StartTheGame();
    KeepGame();
}

// A new game skips the test, since _resumed is set only at the end of Resume.
void LevelManager::Start() {
    if (_resumed && _currentState == State::Playing)
        _gamePlayManager->TestGameOver();
}

void LevelManager::KeepGame() {
    if (_currentState == State::Playing)
        MyGame::GameManager::KeepSavedGame(Capture().Encode());
}

// Reads the controller's board, the one whose points are counted, and takes its row count for both
// dimensions.
SavedGame LevelManager::Capture() const {
    const Handle<Board> board = _gamePlayManager->GetBoard();
    SavedGame saved;
    saved.size = board->Rows();
    saved.score = _score;
    // Kept after every move: the cells are walked in the board's own order (column by column)
    // as raw pointers, without a division per cell, and only a cell with content is asked for
    // its piece.
    const size_t rows = static_cast<size_t>(std::max(saved.size, 0));
    // Cells start out as -1, so one without a tile, without content, or with content that is not a
    // Piece stays empty in the save.
    saved.cells.assign(rows * rows, -1);
    const std::vector<Handle<BoardTile>>& tiles = board->BoardTiles();
    const size_t count = std::min(tiles.size(), rows * rows);
    // The board's list runs down each column while the save runs along each row, so the index is
    // transposed. With 8 rows, tile 10 is x = 1, y = 2 and goes to saved cell 2 * 8 + 1 = 17. The
    // bound on i stops the walk early if the board holds fewer tiles than rows * rows.
    for (size_t x = 0, i = 0; x < rows && i < count; ++x) {
        for (size_t y = 0; y < rows && i < count; ++y, ++i) {
            const BoardTile* cell = tiles[i].Get();
            const Tile* content = cell ? cell->Content() : nullptr;
            if (const Piece* piece = content ? content->As<Piece>() : nullptr)
                saved.cells[y * rows + x] = piece->Color();
        }
    }
    const std::vector<Handle<TileHolder>>& holders = _gamePlayManager->Pool()->Holders();
    saved.tray.reserve(holders.size());
    for (const Handle<TileHolder>& holder : holders) {
        const Shape* shape = holder ? holder->GetShape().Get() : nullptr;
        // An empty slot still adds an entry, because Resume matches tray entries to slots by
        // index.
        if (!shape) {
            saved.tray.emplace_back();
            continue;
        }
        SavedGame::TrayShape kept{shape->Color(), {}};
        kept.cells.reserve(shape->Count());
        for (const Handle<Piece>& piece : shape->Pieces())
            if (piece)
                kept.cells.push_back(piece->LocalCoordinate());
        saved.tray.emplace_back(std::move(kept));
    }
    return saved;
}

void LevelManager::ResumeSavedGame() {
    const std::optional<std::string> text = MyGame::GameManager::TakeSavedGame();
    if (!text)
        return;
    std::string error;
    // The limits come from the running scene, so a save from a board or tray of another size is
    // refused here. Resume relies on this and indexes the cells and the tray without checks of its
    // own.
    const auto saved =
        SavedGame::Decode(*text, _gamePlayManager->GetBoard()->Rows(),
                          static_cast<int>(_gamePlayManager->Pool()->Holders().size()),
                          static_cast<int>(PieceSprites::DEFAULT()->Count()), error);
    if (!saved) {
        Log::Error("[store] the saved game cannot be resumed (" + error + "); starting a new game");
        return;
    }
    Resume(*saved);
}

// Expects a save that has passed Decode, and a board that is still empty; only the tray is cleared
// here.
void LevelManager::Resume(const SavedGame& saved) {
    const Handle<Board> board = _gamePlayManager->GetBoard();
    for (int y = 0; y < saved.size; ++y) {
        for (int x = 0; x < saved.size; ++x) {
            const int color = saved.cells[static_cast<size_t>(y * saved.size + x)];
            // Each filled cell comes back as its own one-cell shape, placed with its origin on
            // that cell. The save does not record which cells were once dropped together.
            if (color >= 0)
                board->AddShape(_gamePlayManager->MakeShape({Coord{0, 0}}, color), Coord{x, y});
        }
    }
    // The new game's tray goes at once, so not one frame shows or hits it; a saved tray without
    // shapes (edited by hand) keeps the new one, as an emptied tray is refilled.
    const auto& holders = _gamePlayManager->Pool()->Holders();
    const bool savedShapes = std::any_of(saved.tray.begin(), saved.tray.end(),
                                         [](const auto& shape) { return shape.has_value(); });
    for (size_t slot = 0; savedShapes && slot < holders.size(); ++slot) {
        if (!holders[slot])
            continue;
        // The slot lets go of the drawn shape before it is destroyed, so the holder is not left
        // with a dead shape. This also happens when the saved slot is empty, which then stays
        // empty.
        if (Handle<Shape> drawn = holders[slot]->GetShape()) {
            holders[slot]->SetShape(nullptr);
            Object().GetWorld().DestroyImmediate(drawn->Object());
        }
        if (const auto& shape = saved.tray[slot])
            _gamePlayManager->Pool()->AddShape(
                _gamePlayManager->MakeShape(shape->cells, shape->color), slot);
    }
    // Set after the cells are placed, and by assignment, so the total is the saved one whatever
    // was added to it on the way.
    _score = saved.score;
    _resumed = true;
}

// The state changes before GameStarted is raised, so a listener that asks for it already sees
// Playing.
void LevelManager::StartTheGame() {
    _gamePlayManager->SetActive(true);
    _currentState = State::Playing;
    GameStarted.Raise();
}

// The best score follows the running game instead of waiting for its end: with a best of 500 and a
// score of 480, a gain of 30 stores 510 at once.
void LevelManager::BoardOnScored(int score) {
    _score += score;
    MyGame::GameManager::SetBEST_SCORE(std::max(MyGame::GameManager::BEST_SCORE(), _score));
}

void LevelManager::GamePlayManagerOnGameOver() {
    // Must come first: MoveEnded follows the controller's GameOver, and a state still at Playing
    // would let KeepGame write the finished game back over the blanked save.
    _currentState = State::GameOver;
    MyGame::GameManager::SetTOTAL_GAME_COUNT(
        MathUtils::SaturatingAdd(MyGame::GameManager::TOTAL_GAME_COUNT(), 1));
    // A game that ended is never resumed.
    MyGame::GameManager::KeepSavedGame("");
    PrefManager::Save();
    GameOver.Raise();
}

const char* LevelManager::StateName(State state) {
    switch (state) {
    case State::None:
        return "None";
    case State::Playing:
        return "Playing";
    case State::GameOver:
        return "GameOver";
    }
    return "None";
}

} // namespace Game
