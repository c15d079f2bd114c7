#pragma once

#include "base/Rgba.h"
#include "base/Vec2.h"
#include "engine/Handle.h"
#include "engine/widgets/AnimatorState.h"

#include <functional>
#include <string>

class Animator;
class Button;
class GameObject;
class Image;
class Text;

// The building blocks the scene builders make their screens of, in one look: dark translucent
// rounded panels that fade and scale in, white text, rounded buttons. Positions and sizes are
// canvas units; a position is the offset of the object's centre from its anchor.
class UIFactory {
public:
    static constexpr Rgba CLEAR{0, 0, 0, 0};
    static constexpr Rgba PANEL_COLOR{0.13f, 0.15f, 0.24f, 0.94f};
    static constexpr Rgba SCRIM_COLOR{0.02f, 0.03f, 0.06f, 0.62f};
    static constexpr Rgba BUTTON_COLOR{0.28f, 0.56f, 0.96f, 1};
    static constexpr Rgba QUIET_BUTTON_COLOR{0.30f, 0.33f, 0.45f, 1};
    static constexpr Rgba TEXT_COLOR{1, 1, 1, 1};
    static constexpr Rgba DIM_TEXT_COLOR{0.78f, 0.82f, 0.92f, 1};
    static constexpr Vec2 CENTRE{0.5f, 0.5f};
    static constexpr Vec2 TOP{0.5f, 1};
    static constexpr float PANEL_CLIP_SECONDS = AnimatorState::PANEL_CLIP_LENGTH;

    // A root canvas (or one under parent) covering the screen.
    static GameObject& MakeCanvas(const std::string& name, int sortingOrder,
                                  GameObject* parent = nullptr);
    // A rectangle anchored at `anchor` of its parent; a zero size stretches it over the parent.
    static GameObject& MakeRect(GameObject& parent, const std::string& name, Vec2 position,
                                Vec2 size, Vec2 anchor = CENTRE);
    // A panel object with a fade group and, unless colour is clear, a rounded background that
    // takes pointer hits. A zero size covers the parent.
    static GameObject& MakePanelObject(GameObject& parent, const std::string& name, Vec2 size,
                                       Rgba color);
    // A full-screen panel object whose dimmed backdrop takes every pointer hit, with a rounded
    // card of `cardSize` in its middle; answers the card, which holds the dialog's contents.
    static GameObject& MakeDialogObject(GameObject& parent, const std::string& name, Vec2 cardSize);
    // The panel object's animator with the "Show" and "Hide" clips, added when it has none;
    // a panel plays its transitions on it once it is the panel's `anim`.
    static Handle<Animator> PanelAnimator(GameObject& panel);
    static Handle<Text> MakeText(GameObject& parent, const std::string& name,
                                 const std::string& text, int fontSize, Vec2 position, Vec2 size,
                                 Vec2 anchor = CENTRE);
    // A rounded button with a label child named name + "Label".
    static Handle<Button> MakeButton(GameObject& parent, const std::string& name,
                                     const std::string& label, Vec2 position, Vec2 size,
                                     std::function<void()> onClick = {}, Rgba color = BUTTON_COLOR,
                                     Vec2 anchor = CENTRE);
    // What every button made from now on does first when clicked (the app plays its button
    // sound); none by default.
    static void SetButtonFeedback(std::function<void()> feedback);

    static Handle<Image> MakeImage(GameObject& parent, const std::string& name, Vec2 position,
                                   Vec2 size, Rgba color, Vec2 anchor = CENTRE);

private:
    static inline std::function<void()> _buttonFeedback;
};
