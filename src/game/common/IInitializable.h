#pragma once

#include "game/common/IInitializableWith.h"

// A component set up once on request: Init does its work once and sets Initialized; later
// calls do nothing.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual bool Initialized() const = 0;
    virtual void Init() = 0;
};
