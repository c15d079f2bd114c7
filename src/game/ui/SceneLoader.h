#pragma once

#include "engine/Component.h"

#include <string>

// Opens a scene behind the loading screen as soon as it starts.
class SceneLoader : public Component {
public:
    explicit SceneLoader(std::string sceneName) : _sceneName(std::move(sceneName)) {}

protected:
    // Before the first frame.
    void Start() override;

private:
    std::string _sceneName;
};
