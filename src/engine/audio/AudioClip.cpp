/*
 * Holds a clip's samples, either handed over at construction or rendered under a mutex at the
 * first Samples() call. The count and rate are fixed at construction, so Length never runs the
 * renderer.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Exceptions.h"

namespace {
// Zero and negative rates become 44100, which keeps the division in Length defined.
int ValidRate(int sampleRate) {
    return sampleRate > 0 ? sampleRate : 44100;
}
} // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : _name(std::move(name)), _sampleCount(samples.size()), _sampleRate(ValidRate(sampleRate)),
      _samples(std::move(samples)) {}

AudioClip::AudioClip(std::string name, size_t sampleCount, int sampleRate, Renderer render)
    : _name(std::move(name)), _sampleCount(sampleCount), _sampleRate(ValidRate(sampleRate)),
      _render(std::move(render)) {}

const std::vector<int16_t>& AudioClip::Samples() const {
    const std::lock_guard<std::mutex> lock(_rendering);
    // A renderer that throws or returns the wrong count stays set, so the next call runs it again.
    if (_render) {
        std::vector<int16_t> made = _render();
        if (made.size() != _sampleCount)
            throw InvalidOperationException("the clip '" + _name + "' rendered " +
                                            std::to_string(made.size()) + " samples, not " +
                                            std::to_string(_sampleCount));
        _samples = std::move(made);
        _render = nullptr;
    }
    // The samples no longer change once made, so the reference stays good after the lock is
    // released.
    return _samples;
}

float AudioClip::Length() const {
    return static_cast<float>(_sampleCount) / static_cast<float>(_sampleRate);
}
