#include "game/board/DropPreview.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "game/board/Board.h"
#include "game/shapes/BoxGrid.h"
#include "game/shapes/Shape.h"
#include "game/shapes/ShapeFootprint.h"

#include <algorithm>
#include <utility>

void DropPreview::Reset(int rows) {
    const size_t count = static_cast<size_t>(std::max(rows, 0));
    _lineColumns.assign(count, false);
    _lineRows.assign(count, false);
    _keptProbes.assign(count * count, KeptProbe{});
    _probesKey.valid = false;
    ++_linesGeneration;
    _linesKey.valid = false;
    _effectKey.valid = false;
    _frameKey.valid = false;
}

void DropPreview::RunDragFrame() {
    const LastFrame last = CompareWithLastFrame();
    if (last == LastFrame::Kept)
        return;
    // The steps are handed the dragged shape, which none of them destroys or replaces.
    const Shape* shape = _board._draggingShape.Get();
    if (!shape) {
        // What the steps one by one do without a shape: the match and lines forgotten, then
        // the decorators' step throws.
        CalculateMatchCoordinate(Anchor::Find);
        CalculateMatchLines();
        UpdateDecorators(*_board._draggingShape, _board._geometry);
        return;
    }
    const bool anchorLocated = last == LastFrame::ChangedAnchorLocated;
    if (anchorLocated && RunLocatedFrame(*shape))
        return;
    // Each step compares what it was last computed from with the frame's inputs.
    CalculateMatchCoordinate(*shape, anchorLocated ? Anchor::Located : Anchor::Find);
    CalculateMatchLines(*shape);
    // The decorators stand only on a match, whose snap synced the geometry in this frame, and
    // nothing in a drag frame moves the board.
    UpdateDecorators(*shape, _board._geometry);
    UpdateMatchLineEffect(*shape);
    // A located anchor found the shape, its layout and colour, the content and the geometry as
    // the last frame left them, and no step changes them.
    RememberFrame(*shape, anchorLocated);
}

bool DropPreview::RunLocatedFrame(const Shape& shape) {
    if (!_frameKey.probesHold || !_frameKey.linesHold || _linesKey.anyLine || _lineCount != 0)
        return false;
    const int rows = _board._rows;
    const Coord nearest = _lastSnap.nearest;
    if (nearest.x < 0 || nearest.y < 0 || nearest.x >= rows || nearest.y >= rows)
        return false;
    const size_t index =
        static_cast<size_t>(nearest.x) * static_cast<size_t>(rows) + static_cast<size_t>(nearest.y);
    if (index >= _keptProbes.size() || !_keptProbes[index].known)
        return false;
    const KeptProbe& kept = _keptProbes[index];
    // What ProbeLocated and the radius test give from the kept probe.
    _frameKey.valid = false;
    _lastSnap.onBoard = true;
    _lastSnap.fits = kept.fits;
    _lastSnap.origin = kept.origin;
    if (kept.fits)
        _lastSnap.cellPosition = kept.cellPosition;
    // The lines step: no line completes for these cells, and none was found last frame, so the
    // count and the generation stay; only the match the lines were taken at is noted.
    if (kept.fits &&
        _board._geometry.WithinSnapRadius(_lastSnap.anchorPosition, kept.cellPosition)) {
        _match = kept.origin;
        _linesKey.matchValid = true;
        _linesKey.match = kept.origin;
    } else {
        _match.reset();
        _linesKey.matchValid = false;
    }
    // The decorators' step, straight to the move when the shown ones stay shown as they are.
    if (_match && ShownDecoratorsStayAsTheyAre(shape) &&
        _board.decoratePieces.size() >= _shownDecorators)
        MoveShownDecorators(*_match, shape.Footprint().Cells().data(), _shownDecorators,
                            _board._geometry);
    else
        UpdateDecorators(shape, _board._geometry);
    // The recolouring's key holds the generation, colour and content the last frame left.
    RememberFrame(shape, true);
    return true;
}

DropPreview::LastFrame DropPreview::CompareWithLastFrame() {
    if (!_frameKey.valid)
        return LastFrame::Changed;
    const Shape* shape = _board._draggingShape.Get();
    if (!shape || shape != _frameKey.shape.Get() ||
        shape->LayoutVersion() != _frameKey.layoutVersion || shape->Color() != _frameKey.color ||
        _board._occupancy.ContentVersion() != _frameKey.contentVersion || shape->Pieces().empty())
        return LastFrame::Changed;
    // The anchor's position is read through the object kept with the frame, whose address is
    // at hand, rather than at the end of the chain of the shape's pieces; the chain only
    // confirms it is the same object.
    const GameObject* anchorObject = _frameKey.anchorObject;
    const Piece* anchor = shape->Pieces().front().Get();
    if (!anchor || &anchor->Object() != anchorObject)
        return LastFrame::Changed;
    const Vec3 anchorPosition = anchorObject->Position();
    const BoardGeometry& geometry = _board.Geometry();
    // The decorators stand on the cells' world positions: a board that moved redraws them.
    if (geometry.Version() != _frameKey.geometryVersion)
        return LastFrame::Changed;
    const Vec2 anchorPoint = anchorPosition.ToVec2();
    Coord nearest = _frameKey.nearest;
    if (!_frameKey.span || !_frameKey.span->Contains(anchorPoint)) {
        nearest = geometry.Nearest(anchorPoint);
        // The anchor stays on its cell: from now on the span answers without a division.
        if (nearest == _frameKey.nearest && !_frameKey.span)
            _frameKey.span = geometry.SpanOf(nearest);
    }
    if (nearest == _frameKey.nearest) {
        if (!_frameKey.fits && !_match)
            return LastFrame::Kept;
        if (_frameKey.fits &&
            geometry.WithinSnapRadius(anchorPosition, _frameKey.cellPosition) == _match.has_value())
            return LastFrame::Kept;
    }
    _lastSnap.anchorPosition = anchorPosition;
    _lastSnap.nearest = nearest;
    return LastFrame::ChangedAnchorLocated;
}

void DropPreview::RememberFrame(const Shape& shape, bool sameInputs) {
    if (!sameInputs) {
        // A handle copy counts a reference; the drag keeps its shape from frame to frame.
        if (_frameKey.shape.Get() != &shape)
            _frameKey.shape = _board._draggingShape;
        _frameKey.layoutVersion = shape.LayoutVersion();
        _frameKey.anchorObject = &shape.Pieces().front()->Object();
        _frameKey.color = shape.Color();
        _frameKey.contentVersion = _board._occupancy.ContentVersion();
        _frameKey.geometryVersion = _board._geometry.Version();
        _frameKey.probesHold = ProbesKeyHolds(shape);
        _frameKey.linesHold = LinesKeyHolds(shape);
    }
    _frameKey.valid = true;
    _frameKey.nearest = _lastSnap.nearest;
    _frameKey.fits = _lastSnap.onBoard && _lastSnap.fits;
    _frameKey.cellPosition = _lastSnap.cellPosition;
    _frameKey.span.reset();
}

void DropPreview::CalculateMatchCoordinate(Anchor anchor) {
    const Shape* shape = _board._draggingShape.Get();
    if (!shape) {
        _frameKey.valid = false;
        _match.reset();
        return;
    }
    CalculateMatchCoordinate(*shape, anchor);
}

void DropPreview::CalculateMatchCoordinate(const Shape& shape, Anchor anchor) {
    _frameKey.valid = false;
    if (anchor == Anchor::Located)
        ProbeLocated(shape);
    else
        Probe(shape, anchor, _lastSnap);
    // What Result and the radius test give, on the squared distance.
    if (_lastSnap.onBoard && _lastSnap.fits &&
        _board._geometry.WithinSnapRadius(_lastSnap.anchorPosition, _lastSnap.cellPosition))
        _match = _lastSnap.origin;
    else
        _match.reset();
}

void DropPreview::ProbeLocated(const Shape& shape) {
    const int rows = _board._rows;
    const Coord nearest = _lastSnap.nearest;
    if (nearest.x < 0 || nearest.y < 0 || nearest.x >= rows || nearest.y >= rows) {
        Probe(shape, Anchor::Located, _lastSnap);
        return;
    }
    if (!ProbesKeyHolds(shape)) {
        for (KeptProbe& kept : _keptProbes)
            kept.known = false;
        // A handle copy counts a reference; the drag keeps its shape from move to move.
        if (_probesKey.shape.Get() != &shape)
            _probesKey.shape = _board._draggingShape;
        _probesKey.valid = true;
        _probesKey.layoutVersion = shape.LayoutVersion();
        _probesKey.contentVersion = _board._occupancy.ContentVersion();
        _probesKey.geometryVersion = _board._geometry.Version();
    }
    // The shape, layout, content and geometry are the frame key's: a located anchor is only
    // taken on those.
    _frameKey.probesHold = true;
    const size_t index =
        static_cast<size_t>(nearest.x) * static_cast<size_t>(rows) + static_cast<size_t>(nearest.y);
    if (index >= _keptProbes.size()) {
        Probe(shape, Anchor::Located, _lastSnap);
        return;
    }
    KeptProbe& kept = _keptProbes[index];
    if (!kept.known) {
        Probe(shape, Anchor::Located, _lastSnap);
        kept = {true, _lastSnap.fits, _lastSnap.origin, _lastSnap.cellPosition};
        return;
    }
    _lastSnap.onBoard = true;
    _lastSnap.fits = kept.fits;
    _lastSnap.origin = kept.origin;
    if (kept.fits)
        _lastSnap.cellPosition = kept.cellPosition;
}

std::optional<Coord> DropPreview::GetMatchCoordinateForShape(const Handle<Shape>& shape) const {
    float distance = 0;
    auto match = GetNearestMatchCoordinateForShape(shape, distance);
    // Without a fit the distance is 0 or -1, which may pass this test, but match is already empty
    // then. The radius only turns down shapes that do fit.
    if (distance <= _board._tileSize * Board::SNAP_RADIUS_FACTOR)
        return match;
    return std::nullopt;
}

std::optional<Coord> DropPreview::GetNearestMatchCoordinateForShape(const Handle<Shape>& shape,
                                                                    float& distance) const {
    // A local snap, so that a query about some shape leaves the drag's _lastSnap alone.
    Snap snap;
    Probe(*shape, Anchor::Find, snap);
    return Result(snap, distance);
}

// The shape's first piece is the anchor that decides the snap. The origin is written only when the
// nearest cell is on the board, and cellPosition only when the shape fits, so check onBoard and
// fits before reading them. A shape without pieces throws before the snap is changed.
void DropPreview::Probe(const Shape& shape, Anchor anchor, Snap& snap) const {
    const auto& pieces = shape.Pieces();
    if (pieces.empty())
        throw InvalidOperationException("The shape has no pieces");
    const Piece& anchorPiece = *pieces.front();
    BoardGeometry& geometry = anchor == Anchor::Located ? _board._geometry : _board.Geometry();
    if (anchor == Anchor::Find) {
        snap.anchorPosition = anchorPiece.Object().Position();
        snap.nearest = geometry.Nearest(snap.anchorPosition.ToVec2());
    }
    // Cleared before the early return, since _lastSnap is reused and could still hold the fit of
    // an earlier frame.
    snap.fits = false;
    const int rows = _board._rows;
    // The board is square, so one bound serves both axes: with 8 rows, 0 to 7 is on the board.
    snap.onBoard = snap.nearest.x >= 0 && snap.nearest.y >= 0 && snap.nearest.x < rows &&
                   snap.nearest.y < rows;
    if (!snap.onBoard)
        return;
    // The anchor need not sit at the shape's origin, so its local coordinate is taken back from
    // the nearest cell. The footprint's cells are later added to this origin.
    snap.origin = ::BoxGrid::RelativeCoordinate(
        snap.nearest,
        _board._boxGrid->InverseCoordinate(snap.nearest, anchorPiece.LocalCoordinate()), {0, 0});
    snap.fits = _board._occupancy.CanPlaceShape(shape, snap.origin);
    if (snap.fits)
        snap.cellPosition = geometry.CellPosition(_board, snap.nearest);
}

// The distance also tells why there is no match: 0 for an anchor off the board, -1 for a shape
// that does not fit. With a fit it is the real distance: an anchor 0.3 and 0.4 away from the cell
// on the two axes gives 0.5.
std::optional<Coord> DropPreview::Result(const Snap& snap, float& distance) {
    if (!snap.onBoard) {
        distance = 0;
        return std::nullopt;
    }
    if (snap.fits) {
        distance = (snap.anchorPosition - snap.cellPosition).Magnitude();
        return snap.origin;
    }
    distance = -1;
    return std::nullopt;
}

void DropPreview::CalculateMatchLines() {
    // Without a match the shape is not read.
    if (!_match) {
        CalculateNoMatchLines();
        return;
    }
    CalculateMatchLines(*_board._draggingShape);
}

void DropPreview::CalculateNoMatchLines() {
    _frameKey.valid = false;
    if (_lineCount != 0)
        ++_linesGeneration;
    _lineCount = 0;
    _linesKey.matchValid = false;
}

void DropPreview::CalculateMatchLines(const Shape& shape) {
    if (!_match) {
        CalculateNoMatchLines();
        return;
    }
    _frameKey.valid = false;
    const Coord match = *_match;
    const BoardOccupancy& occupancy = _board._occupancy;
    // The lines depend only on the target cells, that is the match and the shape's cells, and
    // on the occupied cells.
    const bool sameCells = LinesKeyHolds(shape);
    _frameKey.linesHold = true;
    if (sameCells && _linesKey.matchValid && _linesKey.match == match)
        return;
    const ShapeFootprint& footprint = shape.Footprint();
    if (!sameCells) {
        if (_linesKey.shape.Get() != &shape)
            _linesKey.shape = _board._draggingShape;
        _linesKey.valid = true;
        _linesKey.layoutVersion = shape.LayoutVersion();
        _linesKey.contentVersion = occupancy.ContentVersion();
        _linesKey.anyLine = AnyLineCanComplete(footprint);
    }
    _linesKey.matchValid = true;
    _linesKey.match = match;
    const size_t lastCount = _lineCount;
    _lineCount = 0;
    if (!_linesKey.anyLine) {
        FinishLines(lastCount);
        return;
    }
    // The targets were free when the match was taken, so a line completes exactly when its
    // free cells are all targets.
    auto nextLine = [this]() -> Line& {
        if (_lines.size() <= _lineCount)
            _lines.emplace_back();
        Line& line = _lines[_lineCount++];
        line.clear();
        return line;
    };
    const int rows = _board._rows;
    for (const ShapeFootprint::Line& column : footprint.Columns()) {
        const int x = match.x + column.offset;
        if (x < 0 || x >= rows || occupancy.OccupiedInColumn(x) + column.cells != rows)
            continue;
        Line& line = nextLine();
        for (int y = rows - 1; y >= 0; --y)
            line.push_back({x, y});
    }
    for (const ShapeFootprint::Line& row : footprint.Rows()) {
        const int y = match.y + row.offset;
        if (y < 0 || y >= rows || occupancy.OccupiedInRow(y) + row.cells != rows)
            continue;
        Line& line = nextLine();
        for (int x = 0; x < rows; ++x)
            line.push_back({x, y});
    }
    FinishLines(lastCount);
}

void DropPreview::FinishLines(size_t lastCount) {
    // No lines after none is no change for the recolouring.
    if (lastCount != 0 || _lineCount != 0)
        ++_linesGeneration;
}

bool DropPreview::ProbesKeyHolds(const Shape& shape) const {
    return _probesKey.valid && _probesKey.shape.Get() == &shape &&
           _probesKey.layoutVersion == shape.LayoutVersion() &&
           _probesKey.contentVersion == _board._occupancy.ContentVersion() &&
           _probesKey.geometryVersion == _board._geometry.Version();
}

bool DropPreview::LinesKeyHolds(const Shape& shape) const {
    return _linesKey.valid && _linesKey.shape.Get() == &shape &&
           _linesKey.layoutVersion == shape.LayoutVersion() &&
           _linesKey.contentVersion == _board._occupancy.ContentVersion();
}

bool DropPreview::AnyLineCanComplete(const ShapeFootprint& footprint) const {
    // A column or row completes where its free cells are exactly the shape's cells on it, so
    // not at all while each of the shape's columns and rows holds fewer cells than any board
    // column or row that has a free cell has free.
    const BoardOccupancy& occupancy = _board._occupancy;
    const int rows = _board._rows;
    int fewestFreeInAColumn = rows + 1;
    int fewestFreeInARow = rows + 1;
    for (int i = 0; i < rows; ++i) {
        const int freeInColumn = rows - occupancy.OccupiedInColumn(i);
        const int freeInRow = rows - occupancy.OccupiedInRow(i);
        if (freeInColumn > 0)
            fewestFreeInAColumn = std::min(fewestFreeInAColumn, freeInColumn);
        if (freeInRow > 0)
            fewestFreeInARow = std::min(fewestFreeInARow, freeInRow);
    }
    for (const ShapeFootprint::Line& column : footprint.Columns())
        if (column.cells >= fewestFreeInAColumn)
            return true;
    for (const ShapeFootprint::Line& row : footprint.Rows())
        if (row.cells >= fewestFreeInARow)
            return true;
    return false;
}

void DropPreview::UpdateDecorators() {
    BoardGeometry& geometry = _board.Geometry();
    UpdateDecorators(*_board._draggingShape, geometry);
}

void DropPreview::UpdateDecorators(const Shape& shape, BoardGeometry& geometry) {
    _frameKey.valid = false;
    std::vector<Handle<Piece>>& pool = _board.decoratePieces;
    const size_t count = shape.Count();
    if (pool.size() < count)
        AddDecoratePieces(static_cast<int>(count - pool.size()));
    if (!_match) {
        ClearDecorators();
        return;
    }
    const Coord match = *_match;
    const float tileSize = _board._tileSize;
    const int color = shape.Color();
    const std::vector<Coord>& cells = shape.Footprint().Cells();
    // A decorator shown last time is still shown, in the colour and size it was shown in: only
    // the preview touches them.
    if (ShownDecoratorsStayAsTheyAre(shape)) {
        MoveShownDecorators(match, cells.data(), count, geometry);
        return;
    }
    const bool sameLook = _decoratorColor == color && _decoratorSize == tileSize;
    _decoratorColor = color;
    _decoratorSize = tileSize;
    const size_t shown = std::min(std::max(_shownDecorators, count), pool.size());
    for (size_t i = 0; i < shown; ++i) {
        Piece* decorator = pool[i].Get();
        if (!decorator)
            continue;
        if (i >= count) {
            decorator->SetShown(false);
            continue;
        }
        const bool wasShown = i < _shownDecorators;
        // Unchanged size and colour are not rewritten: the pool is redrawn every drag frame.
        if (!wasShown || !sameLook) {
            if (decorator->Size() != tileSize)
                decorator->SetSize(tileSize);
            if (decorator->Color() != color || !decorator->Coloured())
                decorator->SetColor(color);
        }
        const Coord c = match + cells[i];
        // The pool's decorators are roots, whose local position is their world position.
        GameObject& object = decorator->Object();
        if (object.Parent())
            object.SetPosition(geometry.CellPosition(_board, c));
        else
            object.SetLocalPosition(geometry.CellPosition(_board, c));
        // A decorator belongs to no shape, so there is no layout to tell: the cell is written
        // without the virtual call, which would keep the loop from overlapping its loads.
        decorator->Tile::SetLocalCoordinate(c);
        if (!wasShown)
            decorator->SetShown(true);
    }
    _shownDecorators = count;
}

bool DropPreview::ShownDecoratorsStayAsTheyAre(const Shape& shape) const {
    return shape.Count() == _shownDecorators && _decoratorColor == shape.Color() &&
           _decoratorSize == _board._tileSize;
}

void DropPreview::MoveShownDecorators(Coord match, const Coord* cells, size_t count,
                                      BoardGeometry& geometry) {
    // The pool holds at least `count` decorators, all of them shown.
    const Handle<Piece>* pool = _board.decoratePieces.data();
    for (size_t i = 0; i < count; ++i) {
        Piece* decorator = pool[i].Get();
        if (!decorator)
            continue;
        const Coord c = match + cells[i];
        const Vec3 position = geometry.CellPosition(_board, c);
        GameObject& object = decorator->Object();
        if (object.Parent()) [[unlikely]]
            object.SetPosition(position);
        else
            object.SetLocalPosition(position);
        decorator->Tile::SetLocalCoordinate(c);
    }
}

void DropPreview::AddDecoratePieces(int count) {
    _frameKey.valid = false;
    for (int i = 0; i < count; ++i) {
        auto decorator = _board.pieceTemplate.Instantiate();
        decorator->SetIsDecorator(true);
        decorator->SetShown(false);
        _board.decoratePieces.push_back(decorator);
    }
}

void DropPreview::ClearDecorators() {
    _frameKey.valid = false;
    std::vector<Handle<Piece>>& pool = _board.decoratePieces;
    const size_t shown = std::min(_shownDecorators, pool.size());
    for (size_t i = 0; i < shown; ++i)
        if (Piece* decorator = pool[i].Get())
            decorator->SetShown(false);
    _shownDecorators = 0;
}

// Reads the flags that UpdateMatchLineEffect sets, so no line is searched. The bounds test guards
// the unchecked vector access and relies on Reset having sized the flags for the same row count.
bool DropPreview::InMatchLine(Coord c) const {
    const int rows = _board._rows;
    if (c.x < 0 || c.y < 0 || c.x >= rows || c.y >= rows)
        return false;
    return _lineColumns[static_cast<size_t>(c.x)] || _lineRows[static_cast<size_t>(c.y)];
}

void DropPreview::UpdateMatchLineEffect() {
    UpdateMatchLineEffect(*_board._draggingShape);
}

void DropPreview::UpdateMatchLineEffect(const Shape& shape) {
    _frameKey.valid = false;
    const int color = shape.Color();
    const uint64_t contentVersion = _board._occupancy.ContentVersion();
    // Nothing to do when neither the lines, the colour nor any cell changed since last frame.
    if (_effectKey.valid && _effectKey.linesGeneration == _linesGeneration &&
        _effectKey.color == color && _effectKey.contentVersion == contentVersion)
        return;
    _effectKey = {true, _linesGeneration, color, contentVersion};
    if (_lineCount == 0 && _modifiedColorPieces.empty())
        return;
    // The same result as restoring every recoloured piece and recolouring the new lines from
    // scratch, without touching the pieces that stay in a completing line from one drag frame
    // to the next: they keep their record and the dragged colour.
    std::fill(_lineColumns.begin(), _lineColumns.end(), false);
    std::fill(_lineRows.begin(), _lineRows.end(), false);
    for (size_t l = 0; l < _lineCount; ++l) {
        const Line& line = _lines[l];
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
        const bool staysInALine =
            InMatchLine(cell) && _board.TileAt(cell.x, cell.y)->Content() == piece;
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
    for (size_t l = 0; l < _lineCount; ++l) {
        for (Coord c : _lines[l]) {
            Tile* content = _board.TileAt(c.x, c.y)->Content();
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

void DropPreview::ForgetRecolouring() {
    _modifiedColorPieces.clear();
    _modifiedColorCells.clear();
    // Without this, a next frame with equal inputs would stop at the key test and recolour
    // nothing.
    _effectKey.valid = false;
    _frameKey.valid = false;
}

void DropPreview::ClearMatch() {
    // Lines and decorators stay as they are until their own steps run or they are cleared.
    _match.reset();
    _frameKey.valid = false;
}

void DropPreview::RestoreRecolouring() {
    // Pieces destroyed since they were recoloured have an empty handle and are skipped.
    for (const auto& [piece, color] : _modifiedColorPieces)
        if (piece)
            piece->SetColor(color);
    ForgetRecolouring();
}

void DropPreview::ClearLines() {
    // The stored lines stay allocated; a count of 0 hides them from Lines(), and the new
    // generation makes the next effect step run.
    _lineCount = 0;
    _linesKey.valid = false;
    _frameKey.valid = false;
    ++_linesGeneration;
}
