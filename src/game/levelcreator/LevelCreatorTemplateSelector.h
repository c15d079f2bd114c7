#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Template.h"

// Chooses which tile a LevelCreator clones next. The clone's root must carry an ICycleTile.
class LevelCreatorTemplateSelector : public Component {
public:
    // An empty template means "nothing now": the creator ends its pass.
    virtual Template<GameObject> GetSelectedTemplate() = 0;
};
