#pragma once

#include <memory>

class Sprite;

// The pictures of the screens, drawn at run time so every build looks the same: white shapes
// that images tint with their colour. Each is made once and shared.
class UISprites {
public:
    // A rounded rectangle nine-sliced at its corners, for panel backgrounds and buttons.
    static std::shared_ptr<Sprite> RoundedRect();
    // The frame of RoundedRect alone, FOCUS_RING_WIDTH pixels wide, nine-sliced like it: drawn
    // around the button that has the keyboard focus.
    static std::shared_ptr<Sprite> FocusRing();
    // A plain white square, for overlays and strips.
    static std::shared_ptr<Sprite> Solid();
    // The loudspeaker of the sound button: with sound waves while sound is on, crossed out
    // while it is off.
    static std::shared_ptr<Sprite> SoundOn();
    static std::shared_ptr<Sprite> SoundOff();
    // A thin strip, wider than high, for dividers.
    static std::shared_ptr<Sprite> Divider();
    // The world backdrop: a soft vertical gradient of the dark background colours, one world
    // unit square at its pixels-per-unit.
    static std::shared_ptr<Sprite> Backdrop();
    // A switch's pill, in its own colours: on (a blue track, the knob right) or off (grey, the
    // knob left).
    static std::shared_ptr<Sprite> SwitchOn();
    static std::shared_ptr<Sprite> SwitchOff();
    // A pointing hand, white with a dark rim, its index fingertip at HAND_FINGERTIP (a fraction
    // of the picture, for the pivot).
    static std::shared_ptr<Sprite> Hand();

    static constexpr int CORNER_RADIUS = 24;
    static constexpr int ICON_SIZE = 64;
    static constexpr int FOCUS_RING_WIDTH = 6;
    static constexpr int HAND_SIZE = 96;
    static constexpr float HAND_FINGERTIP_X = 0.40f;
    static constexpr float HAND_FINGERTIP_Y = 0.95f;

    static constexpr int SWITCH_WIDTH = 88;
    static constexpr int SWITCH_HEIGHT = 48;

private:
    static std::shared_ptr<Sprite> Speaker(bool on);
    static std::shared_ptr<Sprite> Switch(bool on);
};
