#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A sound: mono 16-bit samples made at start-up or loaded by a backend.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate);

    const std::string& Name() const { return _name; }
    const std::vector<int16_t>& Samples() const { return _samples; }
    int SampleRate() const { return _sampleRate; }
    float Length() const;

private:
    std::string _name;
    std::vector<int16_t> _samples;
    int _sampleRate;
};
