// Linked into the window program only, beside SDL's static archive (see CMakeLists.txt): SDL
// finds its video and audio drivers through tables of entries named by each driver, and the
// entries defined here stand for the drivers this game leaves out. The archive's own entries,
// and with them the drivers' code and the libraries they link (Wayland and its window
// decorations, direct rendering through gbm, the sound server's client and its codecs), are
// then never linked, so a window start loads none of them. An entry's create or init call
// answers that the driver is not available, as SDL's own do where the system lacks it: SDL then
// moves on to the next driver (X11 for video; PipeWire, which SDL loads only when asked, or
// ALSA for sound). The layouts are those of the entries in the SDL 2 archive the program links;
// both are three pointers and a flag at most, kept since SDL 2.0.
#include <SDL.h>

namespace {
struct VideoDriverEntry {
    const char* name;
    const char* description;
    void* (*create)();
};

struct AudioDriverEntry {
    const char* name;
    const char* description;
    SDL_bool (*init)(void* implementation);
    SDL_bool demandOnly;
};

void* NoVideoDevice() {
    return nullptr;
}

SDL_bool NoAudioDriver(void*) {
    return SDL_FALSE;
}
} // namespace

// The names are SDL's own: they replace the archive's entries of the same names.
extern "C" {
extern VideoDriverEntry Wayland_bootstrap;
extern VideoDriverEntry KMSDRM_bootstrap;
extern AudioDriverEntry PULSEAUDIO_bootstrap;

VideoDriverEntry Wayland_bootstrap = {"wayland", "left out of this program", NoVideoDevice};
VideoDriverEntry KMSDRM_bootstrap = {"KMSDRM", "left out of this program", NoVideoDevice};
AudioDriverEntry PULSEAUDIO_bootstrap = {"pulseaudio", "left out of this program", NoAudioDriver,
                                         SDL_FALSE};
}
