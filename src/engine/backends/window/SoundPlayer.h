#pragma once

#include "engine/backends/window/MixerLibrary.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class AudioClip;

// One-shot playback of engine clips with SDL2_mixer. Each clip is converted once to the
// device's format and kept. Without an audio device it stays silent after one log line.
// The library and the device are opened by Prepare, which a loading thread may run while the
// first frames are drawn; the first clip played waits for it (or runs it) if it has not run.
class SoundPlayer {
public:
    // SDL's subsystems are started one at a time: `subsystemStart` is held around SDL's audio
    // start, as the window holds it around the others it starts once frames are running.
    explicit SoundPlayer(std::mutex& subsystemStart);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Loads the library and opens the audio device; any thread, once. Its failure is logged by
    // the main thread, at the first clip or Available after it.
    void Prepare();
    bool Available();
    // volume 0..1.
    void Play(const std::shared_ptr<AudioClip>& clip, float volume);
    // Any thread, off the frames: renders the clip and converts it to the device's format, so
    // its first Play only starts it. A clip that cannot be made here is made (and its failure
    // logged) at its first Play.
    void Warm(const std::shared_ptr<AudioClip>& clip);
    size_t CachedClips() const { return _chunks.size(); }

    static constexpr int CHANNELS = 16;

private:
    struct ChunkFreer {
        decltype(&Mix_FreeChunk) free;
        void operator()(Mix_Chunk* chunk) const { free(chunk); }
    };
    struct Entry {
        std::shared_ptr<AudioClip> clip;
        std::vector<uint8_t> samples;
        std::unique_ptr<Mix_Chunk, ChunkFreer> chunk;
    };

    // Main thread: Prepare has run (here, or on the loading thread) and its failure is logged.
    void EnsurePrepared();
    Mix_Chunk* Chunk(const std::shared_ptr<AudioClip>& clip);
    // Any thread once Prepare has run: false with the reason (empty for a silent clip).
    bool MakeEntry(const std::shared_ptr<AudioClip>& clip, Entry& entry, std::string& error) const;

    std::mutex& _subsystemStart;
    MixerLibrary _mixer;
    std::once_flag _prepared;
    std::string _prepareFailure;
    bool _failureLogged = false;
    bool _subsystem = false;
    bool _open = false;
    int _frequency = 0;
    Uint16 _format = 0;
    int _channels = 0;
    // Keyed by clip; the entry keeps its clip alive, so an address is never reused while cached.
    std::unordered_map<const AudioClip*, Entry> _chunks;
    // Made by Warm, taken into _chunks by the main thread at a clip's first Play.
    std::unordered_map<const AudioClip*, Entry> _warmed;
    std::mutex _warming;
};
