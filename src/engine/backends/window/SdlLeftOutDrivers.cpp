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

#include <cstdlib>
#include <cstring>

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

// Two of SDL's start-up calls are routed here (the linker's --wrap, CMakeLists.txt):
// - the input method service (IBus or Fcitx, over D-Bus) that composes text typed in other
//   scripts: the game reads keys and never text, so none is asked for, as where the desktop has
//   none (SDL's input method calls then do nothing);
// - SDL's D-Bus session, opened as its video starts: where no session bus can be reached the
//   window backend names none ("disabled:", WindowBackend.cpp), and loading the D-Bus library
//   and the eight it links only to be told so was a tenth of a window's start. A sound thread
//   that asks for its priority through D-Bus later still opens it.
extern "C" {
SDL_bool __wrap_SDL_IME_Init();
void __real_SDL_DBus_Init();
void __wrap_SDL_DBus_Init();

SDL_bool __wrap_SDL_IME_Init() {
    return SDL_FALSE;
}

void __wrap_SDL_DBus_Init() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && std::strcmp(address, "disabled:") == 0)
        return;
    __real_SDL_DBus_Init();
}
}
