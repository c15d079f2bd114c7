#pragma once

#include "base/Rgba.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"

#include <functional>
#include <memory>
#include <vector>

class Button;
class GameObject;
class Sprite;

// The keyboard's (and gamepad's) way to the screen-space UI. Tab, Right and Down move a visible
// focus to the next button a press could reach, Left and Up to the previous one, in reading
// order (top to bottom, then left to right) and wrapping around; Return or Space presses the
// focused button, or shows the focus on the first button when none has it yet. Escape raises
// BackPressed. The focus is drawn as a frame around its button, a child object named
// "FocusRing"; it lapses when its button can no longer be reached.
//
// A claim (the game's keyboard play) takes the keys over while it answers true: then this
// component does nothing with them and shows no focus. Put one instance on a persistent object;
// only the first enabled one acts.
class KeyboardFocus : public Component {
public:
    using Claim = std::function<bool()>;
    using ClaimId = int;

    static ClaimId AddClaim(Claim claim);
    static void RemoveClaim(ClaimId id);
    static bool Claimed();

    // Escape pressed while no claim holds.
    static inline Event<> BackPressed;

    static Handle<KeyboardFocus> Current();
    // Interactable buttons that would take a press at their own centre (none covered by a
    // dialog above them), in reading order.
    static std::vector<Handle<Button>> Reachable();

    // The focused button; none as soon as it can no longer be reached or a claim holds, even
    // before the next frame takes its frame down.
    Handle<Button> Focused() const;
    // `steps` buttons on (back when negative), wrapping around; with no focus the first step
    // forward lands on the first button, the first step back on the last.
    void MoveFocus(int steps);
    // Clicks the focused button; false when there is none or it did not take the click.
    bool PressFocused();
    void ClearFocus();

    // The frame drawn around the focused button, nine-sliced; none draws no frame.
    std::shared_ptr<Sprite> ringSprite;
    Rgba ringColor{1.0f, 0.84f, 0.32f, 1};
    // How far the frame reaches beyond the button on each side, canvas units.
    float ringMargin = 8;

protected:
    // Every frame: drops a focus that can no longer be reached, then reads the keys.
    void Update() override;
    // Each time disabled: the focus goes.
    void OnDisable() override;

private:
    void SetFocus(Handle<Button> button);
    static bool IsReachable(const Button& button);

    Handle<Button> _focused;
    Handle<GameObject> _ring;
};
