/*
 * Holds the content of one board cell and shows the cell's colour, highlight and debug coordinate.
 * Content changes go through SetTile, which keeps the content's holder in step and reports the new
 * occupancy to the board.
 */
#include "game/board/BoardTile.h"

#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/widgets/GUI.h"
#include "game/board/Board.h"

#include <string>

// Content that has already been replaced may be destroyed later; comparing addresses keeps that
// from emptying the cell of its new content.
void BoardTile::OnContentDestroyed(const Tile& content) {
    if (_tile.Get() == &content)
        SetTile(nullptr);
}

void BoardTile::SetTile(Handle<Tile> content) {
    // The old content is released before the new one is claimed, so setting the same content again
    // still ends with this cell as its holder.
    if (auto current = _tile)
        current->SetHolder(nullptr);
    if (content) {
        content->SetHolder(Handle<Tile>(this));
        content->SetSize(Size());
    }
    // Read before the move below, which may leave `content` empty.
    const bool occupied = static_cast<bool>(content);
    _tile = std::move(content);
    if (Board* board = _board.Get())
        board->OnTileContentChanged(LocalCoordinate(), occupied);
}

Rgba BoardTile::Color() const {
    return _spRenderer->color;
}

void BoardTile::SetColor(Rgba value) {
    _spRenderer->color = value;
}

void BoardTile::SetHighlight(bool value) {
    _highlight = value;
    // The highlight child is made at the first switch to true; switching off before that creates
    // nothing. Later calls only toggle the child.
    if (!_highlightEffect && value && _highlightSprite) {
        GameObject& highlight = Object().GetWorld().CreateObject("Highlight", &Object());
        auto renderer = highlight.AddComponent<SpriteRenderer>();
        renderer->sprite = _highlightSprite;
        renderer->sortingOrder = _highlightSortingOrder;
        _highlightEffect = Handle<GameObject>(&highlight);
        return;
    }
    if (_highlightEffect)
        _highlightEffect->SetActive(value);
}

bool BoardTile::HideRenderer() const {
    return !_spRenderer->Enabled();
}

void BoardTile::SetHideRenderer(bool value) {
    _spRenderer->SetEnabled(!value);
}

void BoardTile::OnGUI() {
    if (!DebugCoordinate) {
        _lastLabel.reset();
        DebugCoordinate.Park(*this, FrameHook::Gui);
        return;
    }
    auto camera = Camera::Main();
    if (!camera)
        return;
    const Vec3 screen = camera->WorldToScreenPoint(Object().Position());
    const Coord c = LocalCoordinate();
    CoordinateLabel label;
    label.text = std::to_string(c.x) + "," + std::to_string(c.y);
    label.left = screen.x - 20;
    // Screen y grows upwards and GUI y downwards, hence the subtraction. The offsets are half the
    // label's size: with height 600 and y 200 the top is 390, and the 20 high label is centred on
    // 400.
    label.top = static_cast<float>(Screen::Height()) - screen.y - 10;
    label.width = 40;
    label.height = 20;
    GUIStyle style;
    style.fontSize = label.fontSize;
    style.textColor = label.color;
    GUI::Label(Rect{label.left, label.top, label.width, label.height}, label.text, style);
    _lastLabel = std::move(label);
}
