#include "layout/PointsFeedback.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>

PointsFeedback::PointsFeedback(Handle<Text> text, float lifeTime)
    : _text(std::move(text)), _lifeTime(lifeTime) {}

void PointsFeedback::SetValue(int value) {
    // Widened so that the magnitude of the most negative int still fits.
    const int64_t wide = value;
    _text->SetText(value > 0 ? "+" + std::to_string(wide) : "-" + std::to_string(-wide));
    _value = value;
}

void PointsFeedback::Awake() { Object().GetWorld().Destroy(Object(), _lifeTime); }
