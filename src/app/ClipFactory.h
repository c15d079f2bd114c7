#pragma once

#include <functional>
#include <memory>
#include <string>

class AudioClip;

// The game's sound effects, synthesised when a backend first plays them, so no sound file has to
// ship and a headless run makes none: short, soft sounds of a few partials under smooth
// envelopes, each mastered to the same peak so that the fixed effect volume suits all of them
// (two clips at once still stay below full scale).
class ClipFactory {
public:
    static constexpr int SAMPLE_RATE = 22050;
    static constexpr float PEAK = 0.42f;

    // A soft wooden knock: a piece lands.
    static std::shared_ptr<AudioClip> Drop();
    // A bright two-note chime: a line clears.
    static std::shared_ptr<AudioClip> Line();
    // A low, muted slide: a shape goes back to the tray.
    static std::shared_ptr<AudioClip> Return();
    // Three falling notes: the game is over.
    static std::shared_ptr<AudioClip> GameOver();
    // A tiny tick: a button is pressed.
    static std::shared_ptr<AudioClip> Click();

    // Renders `seconds` of the signal (time in seconds to a sample in about -1..1), with a
    // 3 ms fade at both ends, normalised to PEAK.
    static std::shared_ptr<AudioClip> Render(const std::string& name, float seconds,
                                             const std::function<float(float)>& signal);
};
