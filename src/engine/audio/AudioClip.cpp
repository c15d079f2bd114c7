#include "engine/audio/AudioClip.h"

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)),
      _sampleRate(sampleRate > 0 ? sampleRate : 44100) {}

float AudioClip::Length() const {
    return static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate);
}
