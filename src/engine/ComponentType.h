#pragma once

#include <cstdint>

// A small number of its own for every component type, handed out at the type's first use: the
// world's per-type tables are indexed by it, with no hash of the type's identity.
class ComponentType {
public:
    template <class T> static uint32_t Id() {
        static const uint32_t id = Next();
        return id;
    }

private:
    static uint32_t Next();
};
