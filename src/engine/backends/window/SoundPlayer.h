#pragma once

#include "engine/backends/window/SdlDeleter.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class AudioClip;

// One-shot playback of engine clips with SDL2_mixer. Each clip is converted once to the
// device's format and kept. Without an audio device it stays silent after one log line.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    bool Available() const { return _open; }
    // volume 0..1.
    void Play(const std::shared_ptr<AudioClip>& clip, float volume);
    size_t CachedClips() const { return _chunks.size(); }

    static constexpr int CHANNELS = 16;

private:
    struct Entry {
        std::shared_ptr<AudioClip> clip;
        std::vector<uint8_t> samples;
        MixChunkPtr chunk;
    };

    Mix_Chunk* Chunk(const std::shared_ptr<AudioClip>& clip);

    bool _subsystem = false;
    bool _open = false;
    int _frequency = 0;
    Uint16 _format = 0;
    int _channels = 0;
    // Keyed by clip; the entry keeps its clip alive, so an address is never reused while cached.
    std::unordered_map<const AudioClip*, Entry> _chunks;
};
