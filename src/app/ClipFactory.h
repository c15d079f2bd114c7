#pragma once

#include <memory>
#include <string>

class AudioClip;

// The game's sound effects, synthesised at start-up so no sound file has to ship.
class ClipFactory {
public:
    static constexpr int SAMPLE_RATE = 22050;

    static std::shared_ptr<AudioClip> Drop();
    static std::shared_ptr<AudioClip> Line();
    static std::shared_ptr<AudioClip> Return();
    static std::shared_ptr<AudioClip> GameOver();

    // A sine sweep from startHz to endHz with a short attack and an exponential decay.
    static std::shared_ptr<AudioClip> Tone(const std::string& name, float startHz, float endHz,
                                           float seconds, float gain);
};
