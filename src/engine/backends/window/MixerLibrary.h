#pragma once

#include "engine/backends/window/SharedLibrary.h"

#include <SDL_mixer.h>

#include <string>

// SDL2_mixer, opened when sound is first needed rather than at start-up: it brings a decoder
// for every format it reads, each with its own dependencies. The functions the sound player
// uses, once Open succeeded.
class MixerLibrary {
public:
    bool Open(std::string& error);

    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_GroupAvailable) groupAvailable = nullptr;
    decltype(&Mix_GroupOldest) groupOldest = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;

private:
    SharedLibrary _library;
};
