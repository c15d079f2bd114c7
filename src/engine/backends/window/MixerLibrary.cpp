/*
 * Opens the mixer library at run time and looks up its functions by name into the members of the
 * same object.
 */
#include "engine/backends/window/MixerLibrary.h"

namespace {
// The name the library's runtime package installs (its ABI version), not the development link.
constexpr const char* LIBRARY_NAME = "libSDL2_mixer-2.0.so.0";
} // namespace

// The chain stops at the first step that fails, so after false the later pointers of a first call
// are still null; they may be called only once this has returned true.
bool MixerLibrary::Open(std::string& error) {
    return _library.Open(LIBRARY_NAME, error) && _library.Find("Mix_OpenAudio", openAudio, error) &&
           _library.Find("Mix_CloseAudio", closeAudio, error) &&
           _library.Find("Mix_QuerySpec", querySpec, error) &&
           _library.Find("Mix_AllocateChannels", allocateChannels, error) &&
           _library.Find("Mix_HaltChannel", haltChannel, error) &&
           _library.Find("Mix_QuickLoad_RAW", quickLoadRaw, error) &&
           _library.Find("Mix_FreeChunk", freeChunk, error) &&
           _library.Find("Mix_GroupAvailable", groupAvailable, error) &&
           _library.Find("Mix_GroupOldest", groupOldest, error) &&
           _library.Find("Mix_Volume", volume, error) &&
           _library.Find("Mix_PlayChannel", playChannel, error);
}
