#include "engine/backends/window/ScopedEnvironment.h"

#include <cstdlib>

ScopedEnvironment::~ScopedEnvironment() {
    // Latest first, so a name set twice ends as it was before the first.
    for (auto saved = _saved.rbegin(); saved != _saved.rend(); ++saved) {
        if (saved->value)
            setenv(saved->name.c_str(), saved->value->c_str(), 1);
        else
            unsetenv(saved->name.c_str());
    }
}

void ScopedEnvironment::Set(const std::string& name, const std::string& value) {
    const char* before = std::getenv(name.c_str());
    _saved.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
    setenv(name.c_str(), value.c_str(), 1);
}
