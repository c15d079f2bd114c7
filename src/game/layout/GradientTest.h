#pragma once

#include "engine/Component.h"

// A marker for scenes that try gradients out; it does nothing.
class GradientTest : public Component {};
