#pragma once

#include "engine/Component.h"

// Opens the app's store page, like the rating button, when its button is clicked.
class FavoriteButton : public Component {
protected:
    // When created: listens to the button on its object.
    void Awake() override;
};
