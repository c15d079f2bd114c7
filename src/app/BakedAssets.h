#pragma once

#include "engine/assets/Assets.h"

#include <span>

// The game's data assets as the build wrote them into the program (from assets/*.json), for
// the browser, which has no asset folder to read.
std::span<const Assets::BuiltIn> BakedAssets();
