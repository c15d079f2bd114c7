/*
 * Holds two compile-time constants that are read without an instance.
 */
#pragma once

struct Constants {
    static constexpr float WORLD_SIZE = 7.0f;
    static constexpr bool VERTICAL_DIRECTION = true;
};
