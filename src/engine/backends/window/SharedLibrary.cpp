#include "engine/backends/window/SharedLibrary.h"

#include <dlfcn.h>

SharedLibrary::~SharedLibrary() {
    if (_handle)
        dlclose(_handle);
}

bool SharedLibrary::Open(const char* name, std::string& error) {
    _name = name;
    // Kept mapped once opened, to the end of the process: these libraries (and those they pull
    // in) keep allocations in their own globals and hooks that run at thread and process exit,
    // which must not point into code or data that was unmapped. Closing only drops this handle.
    _handle = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!_handle) {
        const char* reason = dlerror();
        error = std::string("cannot load ") + name + ": " + (reason ? reason : "unknown reason");
    }
    return _handle != nullptr;
}

void* SharedLibrary::Symbol(const char* name) const {
    return _handle ? dlsym(_handle, name) : nullptr;
}
