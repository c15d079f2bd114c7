#pragma once

#include "base/Rgba.h"
#include "engine/GameObject.h"
#include "engine/HookGate.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shapes/Tile.h"

#include <memory>
#include <optional>
#include <string>

class Board;

// One cell of the board: draws the empty cell, can show a highlight and holds at most one
// other tile (a piece) as its content.
class BoardTile : public Tile {
public:
    // What the coordinate debug aid draws for a tile in the immediate-mode GUI; GUI space has
    // y downwards.
    struct CoordinateLabel {
        std::string text;
        float left = 0, top = 0, width = 0, height = 0;
        int fontSize = 25;
        Rgba color{1, 0, 0, 1};
    };

    // The content link. A member named Tile would hide the base class, hence Get/Set.
    Handle<Tile> GetTile() const { return _tile; }
    void SetTile(Handle<Tile> content);
    // Lets go of the content when it is what this cell holds.
    void OnContentDestroyed(const Tile& content) override;
    // Fast test for the board's hot paths: the content is present and alive.
    bool HasContent() const { return static_cast<bool>(_tile); }
    // The live content or null, without a handle copy, for the board's hot paths.
    Tile* Content() const { return _tile.Get(); }

    Rgba Color() const;
    void SetColor(Rgba value);
    bool Highlight() const { return _highlight; }
    // The first highlight makes the child "Highlight" that shows it; most cells of a game are
    // never highlighted and so never make one.
    void SetHighlight(bool value);
    bool HideRenderer() const;
    void SetHideRenderer(bool value);
    int Order() const override { return _order; }

    // The label this tile drew in its last GUI pass while DebugCoordinate was on.
    const std::optional<CoordinateLabel>& LastCoordinateLabel() const { return _lastLabel; }

    // With the labels off the tiles' GUI hooks leave the walk until they are turned on.
    static inline HookGate DebugCoordinate{false};

protected:
    // Every GUI pass, after the frame's routines, while DebugCoordinate: the coordinate label.
    void OnGUI() override;

private:
    friend class Board;
    friend class BoardTemplates;

    Handle<SpriteRenderer> _spRenderer;
    Handle<GameObject> _highlightEffect;
    std::shared_ptr<Sprite> _highlightSprite;
    int _highlightSortingOrder = 0;
    int _order = 0;
    Handle<Tile> _tile;
    bool _highlight = false;
    // The board whose occupancy index follows this cell's content; none once dropped.
    Handle<Board> _board;
    std::optional<CoordinateLabel> _lastLabel;
};
