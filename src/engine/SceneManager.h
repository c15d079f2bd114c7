#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Class-wide access to the current world's scenes.
class SceneManager {
public:
    static void Register(const std::string& name, std::function<void()> builder);
    // At the end of the frame; an unknown name logs an error and loads nothing.
    static void LoadScene(const std::string& name);
    static const std::string& ActiveSceneName();
    // Scene loads that have taken effect so far, the one being built included.
    static int64_t LoadCount();
};
