#include "game/board/Board.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/routines/SimpleRoutine.h"
#include "game/shapes/Shape.h"
#include "game/storage/AudioManager.h"

#include <algorithm>

namespace {

constexpr uint64_t Bit(int index) {
    return uint64_t{1} << (index & 63);
}

// Shifts towards bit 0 for a positive amount, away from it for a negative one; |amount| < 64.
constexpr uint64_t ShiftDown(uint64_t word, int amount) {
    return amount >= 0 ? word >> amount : word << -amount;
}

// Portable builds lack a population-count instruction; this stays inline.
constexpr int PopCount(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((v * 0x0101010101010101ull) >> 56);
}

} // namespace

void Board::Awake() {
    Init();
}

void Board::Init() {
    if (_initialized)
        return;
    UpdateBoard();
    _initialized = true;
}

void Board::UpdateBoard() {
    ResetBoard();
    _tileSize = (_width - _spacing * static_cast<float>(_rows - 1)) / static_cast<float>(_rows);
    _boxGrid.emplace(_tileSize, _spacing);
    for (auto& tile : GetComponentsInChildren<BoardTile>(false)) {
        tile->_board = nullptr;
        Object().GetWorld().Destroy(tile->Object());
    }
    for (auto& tile : _boardTiles)
        if (tile)
            tile->_board = nullptr;
    _boardTiles.clear();
    ResetOccupancy();
    GenerateTiles();
    BoardTile::DebugCoordinate = debugCoordinate;
}

void Board::ResetOccupancy() {
    const int rows = std::max(_rows, 0);
    _wordsPerLine = static_cast<size_t>((rows + 63) / 64);
    _rowBits.assign(static_cast<size_t>(rows) * _wordsPerLine, 0);
    _columnBits.assign(static_cast<size_t>(rows) * _wordsPerLine, 0);
    _lineColumns.assign(static_cast<size_t>(rows), false);
    _lineRows.assign(static_cast<size_t>(rows), false);
    ++_contentVersion;
    ++_linesGeneration;
    _linesKeyValid = false;
    _effectKey.valid = false;
}

Vec2 Board::Origin() const {
    const Vec3 position = Object().Position();
    return {position.x - _width / 2 + _tileSize / 2, position.y - _width / 2 + _tileSize / 2};
}

void Board::GenerateTiles() {
    const Vec2 origin = Origin();
    for (int x = 0; x < _rows; ++x) {
        for (int y = 0; y < _rows; ++y) {
            const Vec2 relative = _boxGrid->GetRelativePositionForCoordinate(Coord{x, y});
            auto tile = boardTileTemplate.Instantiate(Vec3{origin + relative, 0});
            tile->SetSize(_tileSize);
            tile->Object().SetParent(&Object(), true);
            tile->SetLocalCoordinate({x, y});
            tile->_board = Handle<Board>(this);
            _boardTiles.push_back(tile);
        }
    }
}

BoardTile* Board::TileAt(int x, int y) const {
    return _boardTiles[static_cast<size_t>(x) * static_cast<size_t>(_rows) + static_cast<size_t>(y)]
        .Get();
}

Handle<BoardTile> Board::Item(Coord coordinate) const {
    if (coordinate.x < 0 || coordinate.y < 0 || coordinate.x >= _rows || coordinate.y >= _rows)
        return {};
    const size_t index = static_cast<size_t>(coordinate.x) * static_cast<size_t>(_rows) +
                         static_cast<size_t>(coordinate.y);
    return index < _boardTiles.size() ? _boardTiles[index] : Handle<BoardTile>();
}

bool Board::IsOccupied(Coord c) const {
    if (c.x < 0 || c.y < 0 || c.x >= _rows || c.y >= _rows || _rowBits.empty())
        return false;
    return (_rowBits[static_cast<size_t>(c.y) * _wordsPerLine + static_cast<size_t>(c.x / 64)] &
            Bit(c.x)) != 0;
}

void Board::OnTileContentChanged(Coord c, bool occupied) {
    if (c.x < 0 || c.y < 0 || c.x >= _rows || c.y >= _rows || _rowBits.empty())
        return;
    uint64_t& row =
        _rowBits[static_cast<size_t>(c.y) * _wordsPerLine + static_cast<size_t>(c.x / 64)];
    uint64_t& column =
        _columnBits[static_cast<size_t>(c.x) * _wordsPerLine + static_cast<size_t>(c.y / 64)];
    ++_contentVersion;
    if (occupied) {
        row |= Bit(c.x);
        column |= Bit(c.y);
    } else {
        row &= ~Bit(c.x);
        column &= ~Bit(c.y);
    }
}

Coord Board::GetNearestCoordinate(Vec2 position) const {
    if (!_boxGrid)
        throw InvalidOperationException("The board has not been built");
    return _boxGrid->GetNearestCoordinateForRelativePosition(position - Origin());
}

void Board::AddPiece(const Handle<Piece>& piece, Coord to) {
    if (piece->Holder())
        throw InvalidOperationException("");
    auto cell = Item(to);
    if (!cell)
        return;
    piece->Object().SetPosition(cell->Object().Position());
    cell->SetTile(piece);
    piece->SetLocalCoordinate({0, 0});
}

void Board::RemovePiece(const Handle<Piece>& piece) {
    auto holder = piece->Holder();
    if (!holder)
        return;
    auto cell = holder.As<BoardTile>();
    if (!cell)
        throw InvalidCastException("The piece's holder is not a board cell");
    cell->SetTile(nullptr);
}

void Board::ResetBoard() {
    for (auto& decorator : decoratePieces)
        if (decorator)
            decorator->Object().SetActive(false);
    for (auto& tile : _boardTiles)
        if (tile)
            tile->SetTile(nullptr);
}

std::vector<Handle<BoardTile>> Board::GetVerticalLineBoardTiles(int x) const {
    std::vector<Handle<BoardTile>> line;
    for (int y = _rows - 1; y >= 0; --y)
        line.push_back(Item({x, y}));
    return line;
}

std::vector<Handle<BoardTile>> Board::GetHorizontalLineBoardTiles(int y) const {
    std::vector<Handle<BoardTile>> line;
    for (int x = 0; x < _rows; ++x)
        line.push_back(Item({x, y}));
    return line;
}

void Board::OnAddShape(const Handle<Shape>&) {}

void Board::GatherShapeCells(const Shape& shape) const {
    _shapeCells.clear();
    for (const auto& piece : shape)
        _shapeCells.push_back(piece->LocalCoordinate());
}

bool Board::FitsAt(Coord origin) const {
    for (Coord cell : _shapeCells)
        if (!IsFreeCell(origin + cell))
            return false;
    return true;
}

bool Board::IsFreeCell(Coord c) const {
    // Before the grid is built no cell exists, whatever R says.
    return !_boardTiles.empty() && c.x >= 0 && c.y >= 0 && c.x < _rows && c.y < _rows &&
           !IsOccupied(c);
}

bool Board::CanPlaceShape(const Handle<Shape>& shape, Coord coordinate) const {
    for (const auto& piece : *shape)
        if (!IsFreeCell(coordinate + piece->LocalCoordinate()))
            return false;
    return true;
}

bool Board::CanPlaceShapeAnyWhere(const Handle<Shape>& shape) const {
    if (_rows < 1 || _boardTiles.empty())
        return false;
    GatherShapeCells(*shape);
    if (_shapeCells.empty())
        return true;
    int minX = _shapeCells[0].x, maxX = minX, minY = _shapeCells[0].y, maxY = minY;
    for (Coord c : _shapeCells) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // Origins on board cells only: the shape must fit between them.
    const int firstX = std::max(0, -minX), lastX = std::min(_rows - 1, _rows - 1 - maxX);
    const int firstY = std::max(0, -minY), lastY = std::min(_rows - 1, _rows - 1 - maxY);
    if (firstX > lastX || firstY > lastY)
        return false;
    if (_wordsPerLine == 1) {
        // Column by column, every origin of one column at once: bit y of `fits` is origin
        // (x, y), so the lowest set bit of the first column with one is the first fit in
        // board-cell order.
        uint64_t validY = 0;
        for (int y = firstY; y <= lastY; ++y)
            validY |= Bit(y);
        for (int x = firstX; x <= lastX; ++x) {
            uint64_t fits = validY;
            for (Coord c : _shapeCells) {
                fits &= ~ShiftDown(_columnBits[static_cast<size_t>(x + c.x)], c.y);
                if (fits == 0)
                    break;
            }
            if (fits != 0)
                return true;
        }
        return false;
    }
    for (int x = firstX; x <= lastX; ++x)
        for (int y = firstY; y <= lastY; ++y)
            if (FitsAt({x, y}))
                return true;
    return false;
}

void Board::AddShape(const Handle<Shape>& shape, Coord coordinate) {
    if (!CanPlaceShape(shape, coordinate)) {
        Log::Error("Overlap Shape");
        return;
    }
    shape->Object().SetParent(&Object(), true);
    shape->SetCoordinate(coordinate);
    if (auto cell = Item(coordinate))
        shape->Object().SetPosition(cell->Object().Position());
    for (const auto& piece : *shape)
        AddPiece(piece, coordinate + piece->LocalCoordinate());
    OnAddShape(shape);
}

void Board::OnDragShape() {
    CalculateMatchCoordinateForDraggingShape();
    CalculateMatchLinesForDraggingShape();
    UpdateDecorativePieceForDraggingShape();
    UpdateMatchLineEffectForDraggingShape();
}

bool Board::CanPlaceDraggingShape() const {
    return _matchCoordinateForDragShape && _draggingShape &&
           CanPlaceShape(_draggingShape, *_matchCoordinateForDragShape);
}

void Board::CalculateMatchCoordinateForDraggingShape() {
    if (!_draggingShape)
        _matchCoordinateForDragShape.reset();
    else
        _matchCoordinateForDragShape = GetMatchCoordinateForShape(_draggingShape);
}

std::optional<Coord> Board::GetMatchCoordinateForShape(const Handle<Shape>& shape) const {
    float distance = 0;
    auto match = GetNearestMatchCoordinateForShape(shape, distance);
    if (distance <= _tileSize * SNAP_RADIUS_FACTOR)
        return match;
    return std::nullopt;
}

std::optional<Coord> Board::GetNearestMatchCoordinateForShape(const Handle<Shape>& shape,
                                                              float& distance) const {
    const auto& pieces = shape->Pieces();
    if (pieces.empty())
        throw InvalidOperationException("The shape has no pieces");
    const Piece& anchor = *pieces.front();
    const Vec3 anchorPosition = anchor.Object().Position();
    const Coord nearest = GetNearestCoordinate(anchorPosition.ToVec2());
    if (nearest.x < 0 || nearest.y < 0 || nearest.x >= _rows || nearest.y >= _rows) {
        distance = 0;
        return std::nullopt;
    }
    const Coord origin = ::BoxGrid::RelativeCoordinate(
        nearest, _boxGrid->InverseCoordinate(nearest, anchor.LocalCoordinate()), {0, 0});
    if (CanPlaceShape(shape, origin)) {
        distance = (anchorPosition - TileAt(nearest.x, nearest.y)->Object().Position()).Magnitude();
        return origin;
    }
    distance = -1;
    return std::nullopt;
}

void Board::CalculateMatchLinesForDraggingShape() {
    if (!_matchCoordinateForDragShape) {
        if (_matchLineCount != 0 || _linesKeyValid)
            ++_linesGeneration;
        _matchLineCount = 0;
        _linesKeyValid = false;
        return;
    }
    const Coord match = *_matchCoordinateForDragShape;
    _newTargetCells.clear();
    for (const auto& piece : *_draggingShape) {
        const Coord target = match + piece->LocalCoordinate();
        if (std::find(_newTargetCells.begin(), _newTargetCells.end(), target) ==
            _newTargetCells.end())
            _newTargetCells.push_back(target);
    }
    // The lines depend only on the target cells and the occupied cells.
    if (_linesKeyValid && _linesContentVersion == _contentVersion &&
        _newTargetCells == _targetCells)
        return;
    _targetCells.swap(_newTargetCells);
    _linesKeyValid = true;
    _linesContentVersion = _contentVersion;
    ++_linesGeneration;
    _matchLineCount = 0;
    _columnKeys.clear();
    _rowKeys.clear();
    for (Coord target : _targetCells) {
        if (std::find(_columnKeys.begin(), _columnKeys.end(), target.x) == _columnKeys.end())
            _columnKeys.push_back(target.x);
        if (std::find(_rowKeys.begin(), _rowKeys.end(), target.y) == _rowKeys.end())
            _rowKeys.push_back(target.y);
    }
    // The targets were free when the match was taken, so a line completes exactly when its
    // free cells are all targets.
    auto nextLine = [this]() -> Line& {
        if (_matchLines.size() <= _matchLineCount)
            _matchLines.emplace_back();
        Line& line = _matchLines[_matchLineCount++];
        line.clear();
        return line;
    };
    auto occupiedCount = [this](const std::vector<uint64_t>& bits, int index) {
        int count = 0;
        for (size_t w = 0; w < _wordsPerLine; ++w)
            count += PopCount(bits[static_cast<size_t>(index) * _wordsPerLine + w]);
        return count;
    };
    for (int x : _columnKeys) {
        const int targets = static_cast<int>(std::count_if(_targetCells.begin(), _targetCells.end(),
                                                           [x](Coord c) { return c.x == x; }));
        if (occupiedCount(_columnBits, x) + targets != _rows)
            continue;
        Line& line = nextLine();
        for (int y = _rows - 1; y >= 0; --y)
            line.push_back({x, y});
    }
    for (int y : _rowKeys) {
        const int targets = static_cast<int>(std::count_if(_targetCells.begin(), _targetCells.end(),
                                                           [y](Coord c) { return c.y == y; }));
        if (occupiedCount(_rowBits, y) + targets != _rows)
            continue;
        Line& line = nextLine();
        for (int x = 0; x < _rows; ++x)
            line.push_back({x, y});
    }
}

void Board::UpdateDecorativePieceForDraggingShape() {
    const Shape& shape = *_draggingShape;
    const int count = static_cast<int>(shape.Count());
    if (static_cast<int>(decoratePieces.size()) < count)
        AddDecoratePieces(count - static_cast<int>(decoratePieces.size()));
    if (!_matchCoordinateForDragShape) {
        ClearDecorativePieceEffect();
        return;
    }
    const Coord match = *_matchCoordinateForDragShape;
    for (size_t i = 0; i < decoratePieces.size(); ++i) {
        Piece* decorator = decoratePieces[i].Get();
        if (!decorator)
            continue;
        if (static_cast<int>(i) >= count) {
            decorator->Object().SetActive(false);
            continue;
        }
        decorator->Object().SetActive(true);
        // Unchanged size and colour are not rewritten: the pool is redrawn every drag frame.
        if (decorator->Size() != _tileSize)
            decorator->SetSize(_tileSize);
        if (decorator->Color() != shape.Color() || !decorator->spRenderer->sprite)
            decorator->SetColor(shape.Color());
        const Coord c = match + shape.Pieces()[i]->LocalCoordinate();
        decorator->Object().SetPosition(TileAt(c.x, c.y)->Object().Position());
        decorator->SetLocalCoordinate(c);
    }
}

void Board::AddDecoratePieces(int count) {
    for (int i = 0; i < count; ++i) {
        auto decorator = pieceTemplate.Instantiate();
        decorator->SetIsDecorator(true);
        decoratePieces.push_back(decorator);
    }
}

void Board::ClearDecorativePieceEffect() {
    for (auto& decorator : decoratePieces)
        if (decorator)
            decorator->Object().SetActive(false);
}

bool Board::InMatchLine(Coord c) const {
    if (c.x < 0 || c.y < 0 || c.x >= _rows || c.y >= _rows)
        return false;
    return _lineColumns[static_cast<size_t>(c.x)] || _lineRows[static_cast<size_t>(c.y)];
}

void Board::UpdateMatchLineEffectForDraggingShape() {
    const int color = _draggingShape->Color();
    // Nothing to do when neither the lines, the colour nor any cell changed since last frame.
    if (_effectKey.valid && _effectKey.linesGeneration == _linesGeneration &&
        _effectKey.color == color && _effectKey.contentVersion == _contentVersion)
        return;
    _effectKey = {true, _linesGeneration, color, _contentVersion};
    // The same result as restoring every recoloured piece and recolouring the new lines from
    // scratch, without touching the pieces that stay in a completing line from one drag frame
    // to the next: they keep their record and the dragged colour.
    std::fill(_lineColumns.begin(), _lineColumns.end(), false);
    std::fill(_lineRows.begin(), _lineRows.end(), false);
    for (size_t l = 0; l < _matchLineCount; ++l) {
        const Line& line = _matchLines[l];
        if (line.front().x == line.back().x)
            _lineColumns[static_cast<size_t>(line.front().x)] = true;
        else
            _lineRows[static_cast<size_t>(line.front().y)] = true;
    }
    // The kept records go to scratch lists that are swapped in afterwards, so the records are
    // not changed while they are walked; the scratch lists keep their capacity.
    _keptColorPieces.clear();
    _keptColorCells.clear();
    for (size_t i = 0; i < _modifiedColorPieces.size(); ++i) {
        Piece* piece = _modifiedColorPieces[i].first.Get();
        if (!piece)
            continue;
        const int original = _modifiedColorPieces[i].second;
        const Coord cell = _modifiedColorCells[i];
        const bool staysInALine = InMatchLine(cell) && TileAt(cell.x, cell.y)->_tile.Get() == piece;
        if (!staysInALine || original == color) {
            piece->SetColor(original);
            continue;
        }
        if (piece->Color() != color)
            piece->SetColor(color);
        _keptColorPieces.push_back(_modifiedColorPieces[i]);
        _keptColorCells.push_back(cell);
    }
    _modifiedColorPieces.swap(_keptColorPieces);
    _modifiedColorCells.swap(_keptColorCells);
    for (size_t l = 0; l < _matchLineCount; ++l) {
        for (Coord c : _matchLines[l]) {
            Tile* content = TileAt(c.x, c.y)->_tile.Get();
            if (!content)
                continue;
            auto* piece = dynamic_cast<Piece*>(content);
            if (!piece)
                throw InvalidCastException("A board cell holds a tile that is not a piece");
            if (piece->Color() == color)
                continue;
            _modifiedColorPieces.emplace_back(Handle<Piece>(piece), piece->Color());
            _modifiedColorCells.push_back(c);
            piece->SetColor(color);
        }
    }
}

void Board::PlaySoundClipIfCan(const std::shared_ptr<AudioClip>& clip, float volume) {
    AudioManager::PlayEffect(clip, volume);
}

Routine Board::HandlePlaceDragShape() {
    if (!_matchCoordinateForDragShape)
        co_return;
    const Handle<Board> self(this);
    // Counts this placement while its frame lives, however it ends.
    struct Placing {
        Handle<Board> board;
        explicit Placing(Board* b) : board(b) { ++b->_placingCount; }
        ~Placing() {
            if (Board* b = board.Get())
                --b->_placingCount;
        }
        Placing(const Placing&) = delete;
        Placing& operator=(const Placing&) = delete;
    } placing(this);

    _modifiedColorPieces.clear();
    _modifiedColorCells.clear();
    _effectKey.valid = false;
    ClearDecorativePieceEffect();
    Handle<Shape> shape = _draggingShape;
    Scored.Raise(static_cast<int>(shape->Count()));
    PlaySoundClipIfCan(placeShapeClip, CLIP_VOLUME);
    Routine flight = AddShapeWithAnim(shape, *_matchCoordinateForDragShape);
    co_await flight;
    if (!self)
        co_return;
    _matchCoordinateForDragShape.reset();
    _draggingShape = nullptr;
    if (_matchLineCount > 0) {
        Scored.Raise(static_cast<int>(_matchLineCount * _matchLines[0].size()));
        Routine clearing = CompleteMatchLines();
        co_await clearing;
        if (!self)
            co_return;
    }
    _matchLineCount = 0;
    _linesKeyValid = false;
    ++_linesGeneration;
}

Routine Board::AddShapeWithAnim(Handle<Shape> shape, Coord coordinate) {
    if (!CanPlaceShape(shape, coordinate)) {
        Log::Error("Overlap Shape");
        co_return;
    }
    const Handle<Board> self(this);
    std::vector<Handle<BoardTile>> targetBoardTiles;
    std::vector<Handle<Piece>> pieces;
    for (const auto& piece : *shape) {
        targetBoardTiles.push_back(Item(coordinate + piece->LocalCoordinate()));
        pieces.push_back(piece);
    }
    for (auto& piece : pieces)
        piece->Object().SetParent(nullptr, true);
    std::vector<Vec3> piecesStartPoints;
    for (auto& piece : pieces)
        piecesStartPoints.push_back(piece->Object().Position());
    const float startPieceSize = pieces.empty() ? 1.0f : pieces.front()->Scale();
    const float targetPieceSize = 1.0f;
    Object().GetWorld().Destroy(shape->Object());

    std::vector<Routine> tweens;
    for (size_t j = 0; j < pieces.size(); ++j) {
        tweens.push_back(SimpleRoutine::MoveTowardsEnumerator(
            0, 1,
            [piece = pieces[j], target = targetBoardTiles[j], start = piecesStartPoints[j],
             startPieceSize, targetPieceSize](float n) {
                if (!piece || !target)
                    return;
                piece->Object().SetPosition(Vec3::Lerp(start, target->Object().Position(), n));
                piece->SetScale(startPieceSize + (targetPieceSize - startPieceSize) * n);
                piece->SetIsFront(false);
            },
            nullptr, PIECE_FLIGHT_SPEED));
    }
    Routine allFlights = SimpleRoutine::MergeParallel(std::move(tweens), this, nullptr, nullptr);
    co_await allFlights;
    if (!self)
        co_return;
    for (size_t j = 0; j < pieces.size(); ++j)
        if (pieces[j] && targetBoardTiles[j])
            AddPiece(pieces[j], targetBoardTiles[j]->LocalCoordinate());
}

Routine Board::CompleteMatchLines() {
    std::vector<Routine> lines;
    for (size_t l = 0; l < _matchLineCount; ++l)
        lines.push_back(CompleteLine(_matchLines[l]));
    Routine allLines = SimpleRoutine::MergeParallel(std::move(lines), this, nullptr, nullptr);
    co_await allLines;
}

Routine Board::CompleteLine(Line line) {
    const Handle<Board> self(this);
    PlaySoundClipIfCan(matchLineClip, CLIP_VOLUME);
    for (Coord c : line) {
        auto cell = Item(c);
        if (cell && cell->GetTile()) {
            auto piece = cell->GetTile().As<Piece>();
            if (!piece)
                throw InvalidCastException("A board cell holds a tile that is not a piece");
            RemovePiece(piece);
            World& world = Object().GetWorld();
            auto effect = _diamondBreakEffectTemplate.Instantiate(piece->Object().Position());
            effect->SetColor(piece->Color());
            world.Destroy(effect->Object(), BREAK_EFFECT_LIFETIME);
            world.DestroyImmediate(piece->Object());
        }
        co_await WaitSeconds{CELL_CLEAR_INTERVAL};
        if (!self)
            co_return;
    }
}
