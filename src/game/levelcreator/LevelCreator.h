#pragma once

#include "base/Vec2.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "game/levelcreator/ICycleTile.h"
#include "game/levelcreator/LevelCreatorTemplateSelector.h"

#include <vector>

// An endless strip of tiles around a moving target, which no scene of the game uses: keeps tiles
// laid end to end along one axis (up or right) from `Coverage` behind the target to at least
// `Coverage` ahead of it; missing tiles ahead are cloned at once, tiles behind are removed one
// per pass. Idle until StartCreating.
class LevelCreator : public Component {
public:
    // The values a scene sets when it places the creator.
    struct EditorFields {
        float coverage = 0;
        // Where the first tile starts; the creator's own object when none.
        Handle<GameObject> startPointTrans;
        Handle<LevelCreatorTemplateSelector> templateSelector;
        Handle<GameObject> targetTransform;
        bool isVerticalDirection = true;
    };

    static constexpr float WORLD_WIDTH = 7.0f;

    LevelCreator() = default;
    explicit LevelCreator(EditorFields fields);

    // Starts creating and runs one generation pass inside this call.
    void StartCreating();
    // Freezes the strip as it is.
    void StopCreating();
    // Destroys every tile's object at the end of the frame and empties the strip, without
    // RemovedTile and without touching the level map or IsCreating: a creator that is still
    // creating rebuilds from the start point at its next pass.
    void ClearLevel();

    bool IsCreating() const { return _isCreating; }
    bool IsVerticalDirection() const { return _isVerticalDirection; }
    // Oldest first.
    const std::vector<Handle<ICycleTile>>& Tiles() const { return _tileList; }
    // The Id of every tile added since creation, in order; never shrinks.
    const std::vector<int>& LevelMap() const { return _levelMapList; }
    float Coverage() const { return _coverage; }
    void SetCoverage(float coverage) { _coverage = coverage; }
    Handle<GameObject> TargetTransform() const { return _targetTransform; }
    void SetTargetTransform(Handle<GameObject> target) { _targetTransform = std::move(target); }

    Event<Handle<ICycleTile>> CreatedTile;
    Event<Handle<ICycleTile>> RemovedTile;

protected:
    // Every frame: one generation pass while creating.
    void Update() override;

private:
    void RunPass();
    // False when the pass has to end before trimming.
    bool FillAhead();
    void TrimBehind();
    Handle<ICycleTile> CloneTile(const Template<GameObject>& tileTemplate, Vec2 position);
    float OnAxis(Vec2 point) const;
    Vec2 AlongAxis(float length) const;
    float FarEnd(const ICycleTile& tile) const;
    // Drops tiles whose objects were destroyed from outside the creator.
    void ForgetDestroyedTiles();

    std::vector<Handle<ICycleTile>> _tileList;
    std::vector<int> _levelMapList;
    float _coverage = 0;
    Handle<GameObject> _startPointTrans;
    Handle<LevelCreatorTemplateSelector> _templateSelector;
    Handle<GameObject> _targetTransform;
    bool _isVerticalDirection = true;
    bool _isCreating = false;
};
