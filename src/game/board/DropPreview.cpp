#include "game/board/DropPreview.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "game/board/Board.h"
#include "game/shapes/BoxGrid.h"
#include "game/shapes/Shape.h"

#include <algorithm>

void DropPreview::Reset(int rows) {
    const size_t count = static_cast<size_t>(std::max(rows, 0));
    _lineColumns.assign(count, false);
    _lineRows.assign(count, false);
    ++_linesGeneration;
    _linesKeyValid = false;
    _effectKey.valid = false;
}

void DropPreview::CalculateMatchCoordinate() {
    if (!_board._draggingShape)
        _match.reset();
    else
        _match = GetMatchCoordinateForShape(_board._draggingShape);
}

std::optional<Coord> DropPreview::GetMatchCoordinateForShape(const Handle<Shape>& shape) const {
    float distance = 0;
    auto match = GetNearestMatchCoordinateForShape(shape, distance);
    if (distance <= _board._tileSize * Board::SNAP_RADIUS_FACTOR)
        return match;
    return std::nullopt;
}

std::optional<Coord> DropPreview::GetNearestMatchCoordinateForShape(const Handle<Shape>& shape,
                                                                    float& distance) const {
    const auto& pieces = shape->Pieces();
    if (pieces.empty())
        throw InvalidOperationException("The shape has no pieces");
    const Piece& anchor = *pieces.front();
    const Vec3 anchorPosition = anchor.Object().Position();
    const Coord nearest = _board.GetNearestCoordinate(anchorPosition.ToVec2());
    const int rows = _board._rows;
    if (nearest.x < 0 || nearest.y < 0 || nearest.x >= rows || nearest.y >= rows) {
        distance = 0;
        return std::nullopt;
    }
    const Coord origin = ::BoxGrid::RelativeCoordinate(
        nearest, _board._boxGrid->InverseCoordinate(nearest, anchor.LocalCoordinate()), {0, 0});
    if (_board.CanPlaceShape(shape, origin)) {
        distance =
            (anchorPosition - _board.TileAt(nearest.x, nearest.y)->Object().Position()).Magnitude();
        return origin;
    }
    distance = -1;
    return std::nullopt;
}

void DropPreview::CalculateMatchLines() {
    if (!_match) {
        if (_lineCount != 0 || _linesKeyValid)
            ++_linesGeneration;
        _lineCount = 0;
        _linesKeyValid = false;
        return;
    }
    const Coord match = *_match;
    _newTargetCells.clear();
    for (const auto& piece : *_board._draggingShape) {
        const Coord target = match + piece->LocalCoordinate();
        if (std::find(_newTargetCells.begin(), _newTargetCells.end(), target) ==
            _newTargetCells.end())
            _newTargetCells.push_back(target);
    }
    const BoardOccupancy& occupancy = _board._occupancy;
    // The lines depend only on the target cells and the occupied cells.
    if (_linesKeyValid && _linesContentVersion == occupancy.ContentVersion() &&
        _newTargetCells == _targetCells)
        return;
    _targetCells.swap(_newTargetCells);
    _linesKeyValid = true;
    _linesContentVersion = occupancy.ContentVersion();
    ++_linesGeneration;
    _lineCount = 0;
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
        if (_lines.size() <= _lineCount)
            _lines.emplace_back();
        Line& line = _lines[_lineCount++];
        line.clear();
        return line;
    };
    const int rows = _board._rows;
    for (int x : _columnKeys) {
        const int targets = static_cast<int>(std::count_if(_targetCells.begin(), _targetCells.end(),
                                                           [x](Coord c) { return c.x == x; }));
        if (occupancy.OccupiedInColumn(x) + targets != rows)
            continue;
        Line& line = nextLine();
        for (int y = rows - 1; y >= 0; --y)
            line.push_back({x, y});
    }
    for (int y : _rowKeys) {
        const int targets = static_cast<int>(std::count_if(_targetCells.begin(), _targetCells.end(),
                                                           [y](Coord c) { return c.y == y; }));
        if (occupancy.OccupiedInRow(y) + targets != rows)
            continue;
        Line& line = nextLine();
        for (int x = 0; x < rows; ++x)
            line.push_back({x, y});
    }
}

void DropPreview::UpdateDecorators() {
    const Shape& shape = *_board._draggingShape;
    std::vector<Handle<Piece>>& pool = _board.decoratePieces;
    const int count = static_cast<int>(shape.Count());
    if (static_cast<int>(pool.size()) < count)
        AddDecoratePieces(count - static_cast<int>(pool.size()));
    if (!_match) {
        ClearDecorators();
        return;
    }
    const Coord match = *_match;
    const float tileSize = _board._tileSize;
    for (size_t i = 0; i < pool.size(); ++i) {
        Piece* decorator = pool[i].Get();
        if (!decorator)
            continue;
        if (static_cast<int>(i) >= count) {
            decorator->Object().SetActive(false);
            continue;
        }
        decorator->Object().SetActive(true);
        // Unchanged size and colour are not rewritten: the pool is redrawn every drag frame.
        if (decorator->Size() != tileSize)
            decorator->SetSize(tileSize);
        if (decorator->Color() != shape.Color() || !decorator->spRenderer->sprite)
            decorator->SetColor(shape.Color());
        const Coord c = match + shape.Pieces()[i]->LocalCoordinate();
        decorator->Object().SetPosition(_board.TileAt(c.x, c.y)->Object().Position());
        decorator->SetLocalCoordinate(c);
    }
}

void DropPreview::AddDecoratePieces(int count) {
    for (int i = 0; i < count; ++i) {
        auto decorator = _board.pieceTemplate.Instantiate();
        decorator->SetIsDecorator(true);
        _board.decoratePieces.push_back(decorator);
    }
}

void DropPreview::ClearDecorators() {
    for (auto& decorator : _board.decoratePieces)
        if (decorator)
            decorator->Object().SetActive(false);
}

bool DropPreview::InMatchLine(Coord c) const {
    const int rows = _board._rows;
    if (c.x < 0 || c.y < 0 || c.x >= rows || c.y >= rows)
        return false;
    return _lineColumns[static_cast<size_t>(c.x)] || _lineRows[static_cast<size_t>(c.y)];
}

void DropPreview::UpdateMatchLineEffect() {
    const int color = _board._draggingShape->Color();
    const uint64_t contentVersion = _board._occupancy.ContentVersion();
    // Nothing to do when neither the lines, the colour nor any cell changed since last frame.
    if (_effectKey.valid && _effectKey.linesGeneration == _linesGeneration &&
        _effectKey.color == color && _effectKey.contentVersion == contentVersion)
        return;
    _effectKey = {true, _linesGeneration, color, contentVersion};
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
    _effectKey.valid = false;
}

void DropPreview::RestoreRecolouring() {
    for (const auto& [piece, color] : _modifiedColorPieces)
        if (piece)
            piece->SetColor(color);
    ForgetRecolouring();
}

void DropPreview::ClearLines() {
    _lineCount = 0;
    _linesKeyValid = false;
    ++_linesGeneration;
}
