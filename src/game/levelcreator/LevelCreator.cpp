/*
 * Grows a strip of cloned tiles ahead of a target and drops the oldest ones behind it. Each pass
 * runs FillAhead until the last tile reaches far enough, and only if that succeeds does TrimBehind
 * take away at most one tile. Both work on the tile list, kept oldest first, and measure along one
 * axis through OnAxis. Event handlers run in the middle of a pass, so the state is tested again
 * after them.
 */
#include "game/levelcreator/LevelCreator.h"

#include "engine/Exceptions.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <sstream>

LevelCreator::LevelCreator(EditorFields fields)
    : _coverage(fields.coverage), _startPointTrans(std::move(fields.startPointTrans)),
      _templateSelector(std::move(fields.templateSelector)),
      _targetTransform(std::move(fields.targetTransform)),
      _isVerticalDirection(fields.isVerticalDirection) {}

void LevelCreator::StartCreating() {
    _isCreating = true;
    RunPass();
}

void LevelCreator::StopCreating() {
    _isCreating = false;
}

void LevelCreator::ClearLevel() {
    // Taken out first so that nothing reached from a destruction can see a half-cleared strip.
    std::vector<Handle<ICycleTile>> tiles;
    tiles.swap(_tileList);
    for (const auto& tile : tiles)
        if (tile)
            Object().GetWorld().Destroy(tile->Object());
}

void LevelCreator::Update() {
    if (_isCreating)
        RunPass();
}

void LevelCreator::RunPass() {
    if (!_targetTransform)
        return;
    if (FillAhead())
        TrimBehind();
}

bool LevelCreator::FillAhead() {
    for (;;) {
        // A CreatedTile handler may have stopped or destroyed the creator or destroyed tiles.
        if (!IsAlive() || !_isCreating || !_targetTransform)
            return false;
        // Dead handles must go before the last tile is read, since the next position is derived
        // from it.
        ForgetDestroyedTiles();
        Vec2 position;
        if (_tileList.empty()) {
            position =
                (_startPointTrans ? _startPointTrans->Position() : Object().Position()).ToVec2();
        } else {
            const ICycleTile& last = *_tileList.back();
            const float size = last.Size();
            if (!(std::isfinite(size) && size > 0))
                return false;
            // With the target at 10 and coverage 5, a last tile ending at 14 is only 4 ahead, so
            // another starts at 14; one ending at 16 is enough. The negated test also ends the
            // loop when a value is NaN.
            if (!(FarEnd(last) - OnAxis(_targetTransform->Position().ToVec2()) < _coverage))
                return true;
            position = last.Position() + AlongAxis(size);
            // Far from the origin a small tile can vanish in float rounding and never advance.
            if (!(OnAxis(position) > OnAxis(last.Position())))
                return false;
        }
        // The selector is asked once for each tile, and only when one is needed.
        const Template<GameObject> tileTemplate =
            _templateSelector ? _templateSelector->GetSelectedTemplate() : Template<GameObject>();
        if (!tileTemplate)
            return false;
        Handle<ICycleTile> tile = CloneTile(tileTemplate, position);
        _tileList.push_back(tile);
        // List and map are both updated before the event, so a handler sees the new tile in each.
        _levelMapList.push_back(tile->Id());
        CreatedTile.Raise(tile);
    }
}

void LevelCreator::TrimBehind() {
    ForgetDestroyedTiles();
    if (_tileList.empty() || !_targetTransform)
        return;
    // A copy of the handle, because the entry is erased from the list before the event is raised.
    Handle<ICycleTile> first = _tileList.front();
    // With the target at 10 and coverage 5, a tile ending at 4 is removed, while one ending at 5
    // stays.
    if (!(OnAxis(_targetTransform->Position().ToVec2()) - FarEnd(*first) > _coverage))
        return;
    _tileList.erase(_tileList.begin());
    RemovedTile.Raise(first);
    // A RemovedTile handler may already have destroyed the tile.
    if (first)
        Object().GetWorld().Destroy(first->Object());
}

Handle<ICycleTile> LevelCreator::CloneTile(const Template<GameObject>& tileTemplate,
                                           Vec2 position) {
    Handle<GameObject> clone = tileTemplate.Instantiate(&Object());
    clone->SetActive(true);
    Handle<ICycleTile> tile = clone->GetComponent<ICycleTile>();
    if (!tile) {
        // The clone is destroyed before the throw so it does not stay in the scene; the strip and
        // the map have not been touched yet.
        Object().GetWorld().DestroyImmediate(*clone);
        throw InvalidCastException("The tile template \"" + tileTemplate.Name() +
                                   "\" has no ICycleTile component");
    }
    tile->SetPosition(position);
    const float size = tile->Size();
    // The tile is still returned and added. FillAhead then finds its size unusable and ends the
    // pass, which also skips trimming while that tile is last.
    if (!(std::isfinite(size) && size > 0)) {
        std::ostringstream message;
        message << "[levelcreator] Tile \"" << tileTemplate.Name() << "\" has size " << size
                << "; the strip stops growing at it";
        Log::Error(message.str());
    }
    return tile;
}

float LevelCreator::OnAxis(Vec2 point) const {
    return _isVerticalDirection ? point.y : point.x;
}

Vec2 LevelCreator::AlongAxis(float length) const {
    return _isVerticalDirection ? Vec2{0, length} : Vec2{length, 0};
}

float LevelCreator::FarEnd(const ICycleTile& tile) const {
    return OnAxis(tile.Position()) + tile.Size();
}

void LevelCreator::ForgetDestroyedTiles() {
    _tileList.erase(std::remove_if(_tileList.begin(), _tileList.end(),
                                   [](const Handle<ICycleTile>& tile) { return !tile; }),
                    _tileList.end());
}
