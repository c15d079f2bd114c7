#pragma once

#include "base/Rgba.h"
#include "base/Vec2.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/coroutines/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/layout/Line.h"

#include <functional>
#include <vector>

// A dashed line of sprite segments centred on a Line's point at x = 0 (or its x for a vertical
// line). Show runs a colour wave from the first dash to the last; Hide fades every dash from
// whatever colour it has reached and then deactivates the object. Each cancels the other.
class AxisLineEffect : public Component {
public:
    using Action = std::function<void()>;

    // The values a scene sets when it places the effect.
    struct EditorFields {
        // One dash, cloned for every segment; a plain white procedural bar by default.
        Template<SpriteRenderer> tileTemplate = DashTemplate();
        // x: length of a dash, y: gap after it (world units).
        Vec2 lineAndSpacing{0.3f, 0.3f};
        float lineLength = 15;
        float thickness = 0.2f;
        Rgba color{0, 1, 0, 1};
    };

    static constexpr Rgba WAVE_START_COLOR{0, 1, 1, 0};
    static constexpr Rgba WAVE_PEAK_COLOR{0, 1, 1, 1};
    static constexpr float WAVE_PEAK_SPEED = 20;
    static constexpr float WAVE_SETTLE_SPEED = 15;
    static constexpr float WAVE_STEP_SECONDS = 0.01f;
    static constexpr float HIDE_SPEED = 5;
    // The normalised approaches aim past 1 so that they end on reaching it.
    static constexpr float LERP_TARGET = 1.1f;
    static constexpr float RADIANS_TO_DEGREES = 57.29578f;

    AxisLineEffect() = default;
    explicit AxisLineEffect(EditorFields fields);

    // A white 1 × 1 sprite renderer that the effect stretches to a dash.
    static Template<SpriteRenderer> DashTemplate();

    // Builds the dashes on first use (later changes of length or spacing are not applied),
    // activates the object and starts the wave, cancelling a running show or hide.
    void Show();
    void Hide();
    // Stops a running show where it is and fades out from there; then deactivates the object
    // and calls `completed`. An effect that is already inactive calls `completed` at once.
    void Hide(Action completed);
    // The horizontal line y = -2.
    void SetLine();

    Rgba Color() const { return _color; }
    // Recolours every dash at once.
    void SetColor(Rgba color);
    const ::Line& GetLine() const { return _line; }
    // Moves and turns the object so that its local y axis, along which the dashes lie, runs on
    // the line.
    void SetLine(const ::Line& line);
    const std::vector<Handle<SpriteRenderer>>& Tiles() const { return _tiles; }

    // Each of these routines runs its first step inside the call that starts it and then one
    // step per frame in the routine phase.
    // Started on the effect by Show: one dash every WAVE_STEP_SECONDS (at least a frame), each
    // through opaque cyan to Color().
    ::Routine ShowEnumerator();
    // Started on the effect by Hide: fades every dash's alpha to 0 from its colour at the first
    // step, in 28 steps at 60 frames a second.
    ::Routine HideEnumerator();
    // Eases the renderer's colour from its colour at the first step to `target`, ending
    // exactly on `target`.
    static ::Routine ColorLerb(Handle<SpriteRenderer> render, Rgba target, float speed);

private:
    void BuildDashes();

    Template<SpriteRenderer> _tileTemplate = DashTemplate();
    Vec2 _lineAndSpacing{0.3f, 0.3f};
    float _lineLength = 15;
    float _thickness = 0.2f;
    std::vector<Handle<SpriteRenderer>> _tiles;
    ::Line _line{0.0f, 0.0f};
    Rgba _color{0, 1, 0, 1};
};
