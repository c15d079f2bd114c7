#include "app/ClipFactory.h"

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
constexpr float PI = 3.14159265358979f;
constexpr float ATTACK_SECONDS = 0.005f;
} // namespace

std::shared_ptr<AudioClip> ClipFactory::Drop() {
    return Tone("drop", 520, 380, 0.09f, 0.6f);
}

std::shared_ptr<AudioClip> ClipFactory::Line() {
    return Tone("line", 660, 1320, 0.18f, 0.5f);
}

std::shared_ptr<AudioClip> ClipFactory::Return() {
    return Tone("return", 300, 220, 0.08f, 0.4f);
}

std::shared_ptr<AudioClip> ClipFactory::GameOver() {
    return Tone("over", 440, 110, 0.7f, 0.6f);
}

std::shared_ptr<AudioClip> ClipFactory::Tone(const std::string& name, float startHz, float endHz,
                                             float seconds, float gain) {
    const int count = static_cast<int>(seconds * SAMPLE_RATE);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        const float progress = static_cast<float>(i) / static_cast<float>(count);
        const float frequency = startHz + (endHz - startHz) * progress;
        phase += 2.0 * PI * frequency / SAMPLE_RATE;
        const float attack = t < ATTACK_SECONDS ? t / ATTACK_SECONDS : 1.0f;
        const float decay = std::exp(-4.0f * progress);
        const float value = gain * attack * decay * static_cast<float>(std::sin(phase));
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(value * 32767.0f);
    }
    return std::make_shared<AudioClip>(name, std::move(samples), SAMPLE_RATE);
}
