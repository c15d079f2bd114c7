/*
 * Plays engine clips through SDL2_mixer, whose functions are reached in a library opened at run
 * time. Prepare does the opening once behind a once_flag, on whichever thread comes first, and
 * what it sets is read after that call has returned. Warm converts clips on another thread into a
 * map under a lock; Chunk moves them from there into the map the main thread uses without one, and
 * Play starts them on a channel.
 */
#include "engine/backends/window/SoundPlayer.h"

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

SoundPlayer::SoundPlayer(std::mutex& subsystemStart) : _subsystemStart(subsystemStart) {}

SoundPlayer::~SoundPlayer() {
    // A loading thread still in Prepare is waited for, so nothing is closed under it.
    std::call_once(_prepared, [] {});
    // Channels stop first because a playing chunk reads samples owned by the entries cleared next;
    // the device closes after both.
    if (_open) {
        _mixer.haltChannel(-1);
        _chunks.clear();
        _warmed.clear();
        _mixer.closeAudio();
    }
    // Tracked apart from _open: the subsystem may have started although the device then failed to
    // open.
    if (_subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::Prepare() {
    std::call_once(_prepared, [this] {
        std::string error;
        if (!_mixer.Open(error)) {
            _prepareFailure = "[audio] the game runs silent: " + error;
            return;
        }
        {
            const std::lock_guard<std::mutex> starting(_subsystemStart);
            _subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        }
        if (!_subsystem ||
            _mixer.openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            _prepareFailure =
                std::string("[audio] no audio device, the game runs silent: ") + SDL_GetError();
            return;
        }
        _open = true;
        // The device may run at another rate, format or channel count than asked for, so MakeEntry
        // converts to what is read back here.
        _mixer.querySpec(&_frequency, &_format, &_channels);
        _mixer.allocateChannels(CHANNELS);
    });
}

void SoundPlayer::EnsurePrepared() {
    Prepare();
    if (_failureLogged)
        return;
    _failureLogged = true;
    if (!_prepareFailure.empty())
        Log::Error(_prepareFailure);
}

bool SoundPlayer::Available() {
    EnsurePrepared();
    return _open;
}

Mix_Chunk* SoundPlayer::Chunk(const std::shared_ptr<AudioClip>& clip) {
    if (auto found = _chunks.find(clip.get()); found != _chunks.end())
        return found->second.chunk.get();
    Entry entry;
    {
        const std::lock_guard<std::mutex> taking(_warming);
        if (auto warmed = _warmed.find(clip.get()); warmed != _warmed.end()) {
            entry = std::move(warmed->second);
            _warmed.erase(warmed);
        }
    }
    std::string error;
    // Not warmed, so it is converted now. An empty error means a silent clip, which is skipped
    // without a log line.
    if (!entry.chunk && !MakeEntry(clip, entry, error)) {
        if (!error.empty())
            Log::Error(error);
        return nullptr;
    }
    // Moving the entry moves ownership only: the chunk and the sample buffer it points into keep
    // their addresses.
    Mix_Chunk* chunk = entry.chunk.get();
    _chunks.emplace(clip.get(), std::move(entry));
    return chunk;
}

void SoundPlayer::Warm(const std::shared_ptr<AudioClip>& clip) {
    Prepare();
    if (!_open || !clip)
        return;
    Entry entry;
    std::string error;
    if (!MakeEntry(clip, entry, error))
        return;
    // Locked only after the conversion, so a Play on the main thread does not wait for it.
    const std::lock_guard<std::mutex> keeping(_warming);
    _warmed.emplace(clip.get(), std::move(entry));
}

bool SoundPlayer::MakeEntry(const std::shared_ptr<AudioClip>& clip, Entry& entry,
                            std::string& error) const {
    const auto& mono = clip->Samples();
    if (mono.empty() || clip->SampleRate() <= 0)
        return false;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 1, clip->SampleRate(), _format,
                          static_cast<Uint8>(_channels), _frequency) < 0) {
        error = "[audio] cannot convert the clip '" + clip->Name() + "': " + SDL_GetError();
        return false;
    }
    entry.clip = clip;
    const size_t bytes = mono.size() * sizeof(int16_t);
    convert.len = static_cast<int>(bytes);
    // The conversion works in place, so the buffer must hold its largest stage: len_mult times the
    // input.
    entry.samples.resize(bytes * static_cast<size_t>(std::max(1, convert.len_mult)));
    std::memcpy(entry.samples.data(), mono.data(), bytes);
    convert.buf = entry.samples.data();
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        error = "[audio] cannot convert the clip '" + clip->Name() + "': " + SDL_GetError();
        return false;
    }
    // len_cvt is filled only by a conversion. 1000 mono samples are 2000 bytes, and 4000 as 16-bit
    // stereo at the same rate. The cut comes before the chunk takes the buffer's address, since
    // the mixer does not copy the samples.
    entry.samples.resize(static_cast<size_t>(convert.needed ? convert.len_cvt : convert.len));
    entry.chunk = std::unique_ptr<Mix_Chunk, ChunkFreer>(
        _mixer.quickLoadRaw(entry.samples.data(), static_cast<Uint32>(entry.samples.size())),
        ChunkFreer{_mixer.freeChunk});
    if (!entry.chunk) {
        error = "[audio] cannot load the clip '" + clip->Name() + "': " + SDL_GetError();
        return false;
    }
    return true;
}

void SoundPlayer::Play(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!clip)
        return;
    EnsurePrepared();
    if (!_open)
        return;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk)
        return;
    const int level =
        static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Set the volume on the free channel before it starts, so no sample plays too loud.
    int channel = _mixer.groupAvailable(-1);
    // Every channel is busy: the one playing longest is cut off for the new clip.
    if (channel < 0)
        channel = _mixer.groupOldest(-1);
    if (channel < 0)
        return;
    _mixer.volume(channel, level);
    if (_mixer.playChannel(channel, chunk, 0) < 0)
        Log::Error("[audio] cannot play the clip '" + clip->Name() + "': " + SDL_GetError());
}
