/*
 * Lays out a row of sprite dashes and animates their colours with routines. Show builds the dashes
 * if there are none, then starts a wave routine that in turn starts a separate tint for each dash.
 * Hide runs a single fade over all the dashes and then switches the object off. Both first stop
 * the routines already running, so a show and a hide do not fight over the same colours. SetLine
 * only moves and turns the parent object, and the dashes go with it.
 */
#include "game/layout/AxisLineEffect.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/routines/SimpleRoutine.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr int DASH_TEXTURE_SIZE = 4;

Rgba FadeStep(Rgba from, Rgba to, float n) {
    // The animations aim at 1.1, so n can pass 1; returning `to` itself makes them end on the
    // exact colour.
    return n >= 1 ? to : Rgba::Lerp(from, to, n);
}

} // namespace

AxisLineEffect::AxisLineEffect(EditorFields fields)
    : _tileTemplate(std::move(fields.tileTemplate)), _lineAndSpacing(fields.lineAndSpacing),
      _lineLength(fields.lineLength), _thickness(fields.thickness), _color(fields.color) {}

Template<SpriteRenderer> AxisLineEffect::DashTemplate() {
    auto texture = std::make_shared<Texture>(DASH_TEXTURE_SIZE, DASH_TEXTURE_SIZE, "AxisLineDash");
    texture->Fill({1, 1, 1, 1});
    texture->Apply();
    std::shared_ptr<Sprite> sprite = Sprite::Create(texture, static_cast<float>(DASH_TEXTURE_SIZE),
                                                    {0.5f, 0.5f}, "AxisLineDash");
    // The lambda holds one shared sprite, so the clones of a template draw from the same texture.
    return Template<SpriteRenderer>("AxisLineDash", [sprite](GameObject& root) {
        root.AddComponent<SpriteRenderer>()->sprite = sprite;
    });
}

void AxisLineEffect::Show() {
    StopAllRoutines();
    if (_tiles.empty())
        BuildDashes();
    // Must come before StartRoutine, since no routine can run on an inactive object.
    Object().SetActive(true);
    StartRoutine(ShowEnumerator());
}

void AxisLineEffect::Hide() {
    Hide(nullptr);
}

void AxisLineEffect::Hide(Action completed) {
    StopAllRoutines();
    if (!Object().ActiveInHierarchy()) {
        // No routine can run on an inactive object, so the fade is already over.
        Object().SetActive(false);
        if (completed)
            completed();
        return;
    }
    StartRoutine(SimpleRoutine::RoutineEnumerator(HideEnumerator(), [this, completed] {
        // Deactivating before the callback means that a callback which calls Show again is not
        // undone.
        Object().SetActive(false);
        if (completed)
            completed();
    }));
}

void AxisLineEffect::SetLine() {
    SetLine(::Line(0.0f, -2.0f));
}

void AxisLineEffect::SetColor(Rgba color) {
    _color = color;
    for (const auto& tile : _tiles)
        if (tile)
            tile->color = color;
}

void AxisLineEffect::SetLine(const ::Line& line) {
    _line = line;
    Object().SetPosition(line.IsVertical ? Vec3{line.XVertical, 0, 0} : Vec3{0, line.C, 0});
    // The dashes lie along the local y axis, hence the 90 taken off below: a vertical line gives
    // 90 - 90 = 0 and leaves them upright, while an M() of 1 gives 45 - 90 = -45.
    const float angle = line.IsVertical ? 90.0f : std::atan(line.M()) * RADIANS_TO_DEGREES;
    // Set, not added: writing a second line must not turn the dashes further.
    Object().SetRotation(angle - 90.0f);
}

::Routine AxisLineEffect::ShowEnumerator() {
    for (const auto& tile : _tiles)
        if (tile)
            tile->color = WAVE_START_COLOR;
    // The wave spans frames; it walks a copy so that nothing done in between can shift it.
    const std::vector<Handle<SpriteRenderer>> tiles = _tiles;
    for (const auto& tile : tiles) {
        if (tile) {
            std::vector<::Routine> steps;
            steps.push_back(ColorLerb(tile, WAVE_PEAK_COLOR, WAVE_PEAK_SPEED));
            // `_color` is read when this dash's turn comes, so a SetColor during the wave changes
            // where later dashes settle, while those already started keep the old target.
            steps.push_back(ColorLerb(tile, _color, WAVE_SETTLE_SPEED));
            // Started as its own routine, so the wave moves on to the next dash without waiting
            // for this tint to finish.
            StartRoutine(SimpleRoutine::MergeSequence(std::move(steps), nullptr, 0));
        }
        co_await WaitSeconds{WAVE_STEP_SECONDS};
    }
}

::Routine AxisLineEffect::HideEnumerator() {
    // The fade spans frames; it keeps its own copy of the dashes it started from.
    const std::vector<Handle<SpriteRenderer>> tiles = _tiles;
    std::vector<Rgba> from;
    from.reserve(tiles.size());
    // A missing dash still gets an entry, which keeps `from` and `tiles` in step by index.
    for (const auto& tile : tiles)
        from.push_back(tile ? tile->color : Rgba{});
    auto fadeFrame = [tiles, from](float n) {
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (!tiles[i])
                continue;
            const Rgba start = from[i];
            // Only alpha heads for 0; keeping the red, green and blue avoids a shift in hue while
            // the dash fades.
            tiles[i]->color = FadeStep(start, {start.r, start.g, start.b, 0}, n);
        }
    };
    // Named before the co_await: g++ 12 destroys the captures of a lambda that is a temporary
    // inside a co_await expression twice.
    const ::Routine fade =
        SimpleRoutine::LerpNormalizedEnumerator(fadeFrame, nullptr, HIDE_SPEED, 0, LERP_TARGET);
    co_await fade;
}

::Routine AxisLineEffect::ColorLerb(Handle<SpriteRenderer> render, Rgba target, float speed) {
    if (!render)
        co_return;
    const Rgba start = render->color;
    // Named before the co_await, as in HideEnumerator.
    auto tintFrame = [render, start, target](float n) {
        // Tested again at each step, because the renderer may be destroyed between frames.
        if (render)
            render->color = FadeStep(start, target, n);
    };
    const ::Routine tint =
        SimpleRoutine::LerpNormalizedEnumerator(tintFrame, nullptr, speed, 0, LERP_TARGET);
    co_await tint;
}

void AxisLineEffect::BuildDashes() {
    const float pitch = _lineAndSpacing.x + _lineAndSpacing.y;
    const float count = std::ceil(_lineLength / pitch);
    // Written as !(pitch > 0) so that NaN is refused too. The finite test has to precede the cast,
    // as converting an infinite count to int is undefined.
    if (!(pitch > 0) || !std::isfinite(count))
        throw ArgumentException("A dash and its gap must have a positive length");
    const int n = static_cast<int>(count);
    for (int i = 0; i < n; ++i) {
        Handle<SpriteRenderer> dash = _tileTemplate.Instantiate(&Object());
        if (!dash)
            throw InvalidCastException("The dash template has no SpriteRenderer");
        // Dashes run from negative to positive local y, which sets the wave's direction. With the
        // default 0.3 dash, 0.3 gap and length 15 there are 25, centred from -7.5 to 6.9.
        dash->Object().SetLocalPosition({0, pitch * i - pitch * n * 0.5f, 0});
        dash->Object().SetLocalRotation(0);
        dash->drawSize = {_thickness, _lineAndSpacing.x};
        _tiles.push_back(dash);
    }
}
