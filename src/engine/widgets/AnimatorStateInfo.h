#pragma once

#include <string_view>

// What an Animator layer reports about its current state.
struct AnimatorStateInfo {
    // Animator::StringToHash of the state's name; 0 when the layer has no state.
    int shortNameHash = 0;
    // Time in the state divided by its length: 0 at the start, 1 at the end of one pass; it
    // keeps growing after the end.
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;

    bool IsName(std::string_view name) const;
};
