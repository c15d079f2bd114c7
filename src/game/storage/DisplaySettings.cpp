/*
 * Keeps two display switches in the store and turns reduced motion into a strength factor.
 */
#include "game/storage/DisplaySettings.h"

#include "engine/platform/Application.h"
#include "game/storage/PrefManager.h"
#include "game/storage/StoreCache.h"

namespace {

// Stores a switch and announces it, only when it changes.
void Store(const char* key, bool value, Event<bool>& changed) {
    // The default matches the one in both getters, so writing false to a key never written counts
    // as no change.
    if (value == PrefManager::GetBool(key, false))
        return;
    PrefManager::SetBool(key, value);
    changed.Raise(value);
}

} // namespace

bool DisplaySettings::ColorSymbols() {
    return PrefManager::GetBool(COLOR_SYMBOLS_KEY, false);
}

void DisplaySettings::SetColorSymbols(bool value) {
    Store(COLOR_SYMBOLS_KEY, value, ColorSymbolsChanged);
}

bool DisplaySettings::ReduceMotion() {
    // Shared by all calls; the store is read again only after its revision has moved.
    static StoreCache<bool> cached;
    return cached.Get([] { return PrefManager::GetBool(REDUCE_MOTION_KEY, false); });
}

void DisplaySettings::SetReduceMotion(bool value) {
    Store(REDUCE_MOTION_KEY, value, ReduceMotionChanged);
}

float DisplaySettings::MotionScale() {
    // Either one is enough: the stored switch cannot bring back full motion while the platform
    // asks for less.
    return Application::PrefersReducedMotion() || ReduceMotion() ? REDUCED_MOTION_SCALE : 1.0f;
}
