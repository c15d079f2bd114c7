#pragma once

#include "engine/Event.h"

// An on/off setting kept in the store, as the switches that show it need it: how to read it,
// how to write it, and the event it raises with the new value whenever it changes (a write of
// the current value raises nothing).
struct StoredSwitch {
    bool (*read)();
    void (*write)(bool);
    Event<bool>* changed;

    static StoredSwitch Sound();
    static StoredSwitch Haptics();
    static StoredSwitch ColorSymbols();
    static StoredSwitch ReduceMotion();
};
