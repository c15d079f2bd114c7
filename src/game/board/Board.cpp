/*
 * Builds the grid of cells and keeps the cell table, occupancy and cached geometry in step with
 * it. Content enters a cell through SetTile, and the cell's report to OnTileContentChanged updates
 * the occupancy that the fit tests read. Dragging is forwarded to the preview and dropping to the
 * placer. A drag frame has to run before the placement check, which uses the match that frame
 * found.
 */
#include "game/board/Board.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/shapes/Shape.h"
#include "game/storage/AudioManager.h"

void Board::Awake() {
    Init();
}

// The flag is set last, so a build that throws can be tried again; UpdateBoard ignores the flag
// and rebuilds at each call.
void Board::Init() {
    if (_initialized)
        return;
    UpdateBoard();
    _initialized = true;
}

void Board::UpdateBoard() {
    // Cells are emptied first, while the old occupancy still stands, so their reports land there
    // and not in the one reset below.
    ResetBoard();
    // R cells and R - 1 gaps fill the width: width 8, 8 rows and spacing 0.05 give (8 - 0.35) / 8
    // = 0.95625 per cell.
    _tileSize = (_width - _spacing * static_cast<float>(_rows - 1)) / static_cast<float>(_rows);
    _boxGrid.emplace(_tileSize, _spacing);
    for (auto& tile : GetComponentsInChildren<BoardTile>(false)) {
        // The link is cut before destroying: a cell that still changes content on its way out must
        // not mark the new occupancy.
        tile->_board = nullptr;
        Object().GetWorld().Destroy(tile->Object());
    }
    for (auto& tile : _boardTiles)
        if (tile)
            tile->_board = nullptr;
    _boardTiles.clear();
    _occupancy.Reset(_rows);
    _geometry.Reset(_rows);
    _preview.Reset(_rows);
    GenerateTiles();
    // Static, so it is shared by the cells of every board: the board built last decides.
    BoardTile::DebugCoordinate = debugCoordinate;
}

// Centre of cell (0, 0), half a cell in from the bottom-left corner. With the board at x = 0,
// width 8 and cells of 0.95625, x is -4 + 0.478125 = -3.521875.
Vec2 Board::Origin() const {
    const Vec3 position = Object().Position();
    return {position.x - _width / 2 + _tileSize / 2, position.y - _width / 2 + _tileSize / 2};
}

void Board::GenerateTiles() {
    const Vec2 origin = Origin();
    // x is the outer loop because Cell and TileAt index the table as x * R + y; another order
    // would return wrong cells.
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

Handle<BoardTile> Board::Item(Coord coordinate) const {
    return Handle<BoardTile>(Cell(coordinate));
}

BoardTile* Board::Cell(Coord coordinate) const {
    // Both axes are checked before the index is formed: with 8 rows, (0, 8) would give index 8,
    // which is cell (1, 0).
    if (coordinate.x < 0 || coordinate.y < 0 || coordinate.x >= _rows || coordinate.y >= _rows)
        return nullptr;
    const size_t index = static_cast<size_t>(coordinate.x) * static_cast<size_t>(_rows) +
                         static_cast<size_t>(coordinate.y);
    return index < _boardTiles.size() ? _boardTiles[index].Get() : nullptr;
}

bool Board::IsOccupied(Coord c) const {
    return _occupancy.IsOccupied(c);
}

void Board::OnTileContentChanged(Coord c, bool occupied) {
    _occupancy.Set(c, occupied);
}

Coord Board::GetNearestCoordinate(Vec2 position) const {
    return Geometry().Nearest(position);
}

bool Board::AnyPieceOverACell(const Shape& shape) const {
    const BoardGeometry& geometry = Geometry();
    for (const Handle<Piece>& handle : shape.Pieces()) {
        const Piece* piece = handle.Get();
        if (!piece)
            continue;
        const Coord c = geometry.Nearest(piece->Object().Position().ToVec2());
        if (Cell(c))
            return true;
    }
    return false;
}

void Board::AddPiece(const Handle<Piece>& piece, Coord to) {
    // Checked before the target, so a piece that is already held throws even when `to` lies off
    // the board.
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
    ClearDecorativePieceEffect();
    for (auto& tile : _boardTiles)
        if (tile)
            tile->SetTile(nullptr);
}

// An x off the board still yields R entries, each an empty handle, so callers test the entries and
// not the size.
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

void Board::AddShape(const Handle<Shape>& shape, Coord coordinate) {
    _placer.AddShape(shape, coordinate);
}

void Board::ClearDragShape() {
    _draggingShape = nullptr;
    // A running placement owns the match and its lines until it has cleared them.
    if (IsPlacing())
        return;
    _preview.ClearMatch();
    _preview.ClearLines();
    _preview.ClearDecorators();
    _preview.RestoreRecolouring();
}

void Board::OnDragShape() {
    _preview.RunDragFrame();
}

// The match dates from the last drag frame, so the fit is tested again against the present
// occupancy.
bool Board::CanPlaceDraggingShape() const {
    const std::optional<Coord> match = _preview.Match();
    return match && _draggingShape && CanPlaceShape(_draggingShape, *match);
}

void Board::CalculateMatchCoordinateForDraggingShape() {
    _preview.CalculateMatchCoordinate();
}

std::optional<Coord> Board::GetMatchCoordinateForShape(const Handle<Shape>& shape) const {
    return _preview.GetMatchCoordinateForShape(shape);
}

std::optional<Coord> Board::GetNearestMatchCoordinateForShape(const Handle<Shape>& shape,
                                                              float& distance) const {
    return _preview.GetNearestMatchCoordinateForShape(shape, distance);
}

void Board::CalculateMatchLinesForDraggingShape() {
    _preview.CalculateMatchLines();
}

void Board::UpdateDecorativePieceForDraggingShape() {
    _preview.UpdateDecorators();
}

void Board::AddDecoratePieces(int count) {
    _preview.AddDecoratePieces(count);
}

void Board::ClearDecorativePieceEffect() {
    _preview.ClearDecorators();
}

void Board::UpdateMatchLineEffectForDraggingShape() {
    _preview.UpdateMatchLineEffect();
}

void Board::PlaySoundClipIfCan(const std::shared_ptr<AudioClip>& clip, float volume) {
    AudioManager::PlayEffect(clip, volume);
}

Routine Board::HandlePlaceDragShape() {
    return _placer.HandlePlaceDragShape();
}

Routine Board::AddShapeWithAnim(Handle<Shape> shape, Coord coordinate) {
    return _placer.AddShapeWithAnim(std::move(shape), coordinate);
}

Routine Board::CompleteMatchLines() {
    return _placer.CompleteMatchLines();
}

Routine Board::CompleteLine(Line line) {
    return _placer.CompleteLine(std::move(line));
}
