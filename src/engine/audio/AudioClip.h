#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A sound: mono 16-bit samples, either given or made by a renderer on first use. Only a
// backend that plays sound reads the samples, so a headless run never pays for making them;
// the length is known without them.
class AudioClip {
public:
    using Renderer = std::function<std::vector<int16_t>()>;

    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate);
    // `render` makes exactly `sampleCount` samples; it runs once, at the first Samples().
    AudioClip(std::string name, size_t sampleCount, int sampleRate, Renderer render);

    const std::string& Name() const { return _name; }
    // Renders on the first call; safe from any thread.
    const std::vector<int16_t>& Samples() const;
    size_t SampleCount() const { return _sampleCount; }
    int SampleRate() const { return _sampleRate; }
    float Length() const;

private:
    std::string _name;
    size_t _sampleCount;
    int _sampleRate;
    // Emptied once the samples are made.
    mutable Renderer _render;
    mutable std::vector<int16_t> _samples;
    mutable std::mutex _rendering;
};
