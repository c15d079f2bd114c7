#pragma once

#include "base/Vec2.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <optional>
#include <vector>

class Button;
class Graphic;

// Pointer hits on the screen-space UI, and the dispatch of button clicks.
//
// The queries are class-wide and need no instance: a hit test walks every root canvas in
// drawing order and tests the screen rectangles of the graphics that take pointer hits, the
// top-most (last drawn) first.
//
// The clicks need one instance in the running scenes (put it on a persistent object): in its
// per-frame step a primary press over a button, followed by a release over that same button,
// calls the button's Click(). When several instances exist only the first enabled one acts.
class EventSystem : public Component {
public:
    // Whether the pointer's current position (Input::MousePosition) is over a UI element that
    // takes pointer hits. The pointer id (a touch identifier) selects nothing more: the engine
    // has a single pointer.
    static bool IsPointerOverGameObject();
    static bool IsPointerOverGameObject(std::optional<int> pointerId);
    // Graphics under a screen point (pixels, y up), top-most first.
    static std::vector<Handle<Graphic>> RaycastAll(Vec2 screenPoint);
    // The graphics under the pointer, top-most first. Inside a frame the hit test runs once, at
    // the first question, and every later question in that frame (the event system's clicks,
    // the pointer service, the drag controller) shares its answer.
    static const std::vector<Handle<Graphic>>& HitsUnderPointer();
    // The button that would take a press at the point: the top-most hit graphic's object or its
    // nearest parent with a Button; none when the top-most hit belongs to no button.
    static Handle<Button> ButtonAt(Vec2 screenPoint);

    // The first enabled event system, found once per frame while it stays enabled.
    static Handle<EventSystem> Current();
    // The button the held pointer went down on, or none.
    Handle<Button> PressedButton() const { return _pressed; }

protected:
    // Every frame: dispatches a press and release over the same button as a click.
    void Update() override;
    // Each time disabled: forgets the pressed button.
    void OnDisable() override;

private:
    static Handle<Button> ButtonOf(const std::vector<Handle<Graphic>>& hits);

    Handle<Button> _pressed;
};
