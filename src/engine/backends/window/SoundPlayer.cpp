#include "engine/backends/window/SoundPlayer.h"

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

SoundPlayer::SoundPlayer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("[audio] no audio device, the game runs silent: ") + SDL_GetError());
        return;
    }
    _subsystem = true;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("[audio] no audio device, the game runs silent: ") + Mix_GetError());
        return;
    }
    _open = true;
    Mix_QuerySpec(&_frequency, &_format, &_channels);
    Mix_AllocateChannels(CHANNELS);
}

SoundPlayer::~SoundPlayer() {
    if (_open) {
        Mix_HaltChannel(-1);
        _chunks.clear();
        Mix_CloseAudio();
    }
    if (_subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SoundPlayer::Chunk(const std::shared_ptr<AudioClip>& clip) {
    if (auto found = _chunks.find(clip.get()); found != _chunks.end())
        return found->second.chunk.get();
    const auto& mono = clip->Samples();
    if (mono.empty() || clip->SampleRate() <= 0)
        return nullptr;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 1, clip->SampleRate(), _format,
                          static_cast<Uint8>(_channels), _frequency) < 0) {
        Log::Error("[audio] cannot convert the clip '" + clip->Name() + "': " + SDL_GetError());
        return nullptr;
    }
    Entry entry;
    entry.clip = clip;
    const size_t bytes = mono.size() * sizeof(int16_t);
    convert.len = static_cast<int>(bytes);
    entry.samples.resize(bytes * static_cast<size_t>(std::max(1, convert.len_mult)));
    std::memcpy(entry.samples.data(), mono.data(), bytes);
    convert.buf = entry.samples.data();
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        Log::Error("[audio] cannot convert the clip '" + clip->Name() + "': " + SDL_GetError());
        return nullptr;
    }
    entry.samples.resize(static_cast<size_t>(convert.needed ? convert.len_cvt : convert.len));
    entry.chunk.reset(
        Mix_QuickLoad_RAW(entry.samples.data(), static_cast<Uint32>(entry.samples.size())));
    if (!entry.chunk) {
        Log::Error("[audio] cannot load the clip '" + clip->Name() + "': " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = entry.chunk.get();
    _chunks.emplace(clip.get(), std::move(entry));
    return chunk;
}

void SoundPlayer::Play(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!_open || !clip)
        return;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk)
        return;
    const int level =
        static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Set the volume on the free channel before it starts, so no sample plays too loud.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0)
        channel = Mix_GroupOldest(-1);
    if (channel < 0)
        return;
    Mix_Volume(channel, level);
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        Log::Error("[audio] cannot play the clip '" + clip->Name() + "': " + Mix_GetError());
}
