#include "engine/backends/window/SharedLibrary.h"

#include <SDL_error.h>

SharedLibrary::~SharedLibrary() {
    if (_handle)
        SDL_UnloadObject(_handle);
}

bool SharedLibrary::Open(const char* name, std::string& error) {
    _name = name;
    _handle = SDL_LoadObject(name);
    if (!_handle)
        error = std::string("cannot load ") + name + ": " + SDL_GetError();
    return _handle != nullptr;
}
