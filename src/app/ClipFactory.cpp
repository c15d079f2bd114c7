#include "app/ClipFactory.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
constexpr float PI = 3.14159265358979f;
constexpr float EDGE_SECONDS = 0.003f;

// One partial: a sine at ratio x the note's frequency, its own level and decay rate (1/s).
struct Partial {
    float ratio;
    float gain;
    float decay;
};

// A struck note from `start` seconds on: partials under an exponential decay after a short
// attack; silent before it starts.
float Note(float t, float start, float hz, std::initializer_list<Partial> partials,
           float attack = 0.004f) {
    const float local = t - start;
    if (local < 0)
        return 0;
    const float rise = local < attack ? local / attack : 1.0f;
    float sum = 0;
    for (const Partial& p : partials)
        sum += p.gain * std::exp(-p.decay * local) * std::sin(2 * PI * hz * p.ratio * local);
    return rise * sum;
}

// A little noise that fades in a few milliseconds: the contact of a knock. Deterministic.
float Tap(float t, float seconds) {
    if (t >= seconds)
        return 0;
    const uint32_t n = static_cast<uint32_t>(t * ClipFactory::SAMPLE_RATE) * 2654435761u;
    const float noise = static_cast<float>((n >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    return noise * (1 - t / seconds);
}
} // namespace

std::shared_ptr<AudioClip> ClipFactory::Drop() {
    return Render("drop", 0.16f, [](float t) {
        // The pitch settles a little as the knock rings.
        const float hz = 196 * (1 + 0.08f * std::exp(-40 * t));
        return Note(t, 0, hz, {{1, 1.0f, 28}, {2.02f, 0.35f, 45}, {3.9f, 0.12f, 70}}) +
               0.18f * Tap(t, 0.006f);
    });
}

std::shared_ptr<AudioClip> ClipFactory::Line() {
    return Render("line", 0.55f, [](float t) {
        const std::initializer_list<Partial> bell{
            {1, 1.0f, 7}, {2.0f, 0.3f, 11}, {3.01f, 0.12f, 16}};
        return Note(t, 0, 784, bell, 0.006f) + 0.8f * Note(t, 0.07f, 1175, bell, 0.006f);
    });
}

std::shared_ptr<AudioClip> ClipFactory::Return() {
    return Render("return", 0.14f, [](float t) {
        const float hz = 330 - 120 * (t / 0.14f);
        return Note(t, 0, hz, {{1, 1.0f, 22}, {2, 0.18f, 35}}, 0.012f);
    });
}

std::shared_ptr<AudioClip> ClipFactory::GameOver() {
    return Render("over", 0.95f, [](float t) {
        const std::initializer_list<Partial> soft{{1, 1.0f, 5}, {2, 0.25f, 8}, {3, 0.08f, 12}};
        return Note(t, 0, 392, soft, 0.01f) + Note(t, 0.2f, 330, soft, 0.01f) +
               1.1f * Note(t, 0.4f, 262, soft, 0.01f);
    });
}

std::shared_ptr<AudioClip> ClipFactory::Click() {
    return Render("click", 0.05f, [](float t) {
        return Note(t, 0, 1400, {{1, 1.0f, 90}, {2.4f, 0.2f, 140}}, 0.001f);
    });
}

std::shared_ptr<AudioClip> ClipFactory::Render(const std::string& name, float seconds,
                                               const std::function<float(float)>& signal) {
    const int count = static_cast<int>(seconds * SAMPLE_RATE);
    // Made when a backend first plays the clip: a headless run never does.
    return std::make_shared<AudioClip>(
        name, static_cast<size_t>(count), SAMPLE_RATE, [count, seconds, signal] {
            std::vector<float> wave(static_cast<size_t>(count));
            float peak = 0;
            for (int i = 0; i < count; ++i) {
                const float t = static_cast<float>(i) / SAMPLE_RATE;
                const float edge = std::min({1.0f, t / EDGE_SECONDS, (seconds - t) / EDGE_SECONDS});
                wave[static_cast<size_t>(i)] = signal(t) * std::max(edge, 0.0f);
                peak = std::max(peak, std::fabs(wave[static_cast<size_t>(i)]));
            }
            const float gain = peak > 0 ? PEAK / peak : 0;
            std::vector<int16_t> samples(static_cast<size_t>(count));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<int16_t>(std::lround(wave[i] * gain * 32767.0f));
            return samples;
        });
}
