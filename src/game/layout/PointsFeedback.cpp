#include "game/layout/PointsFeedback.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/widgets/Text.h"

#include <cstdint>
#include <string>

PointsFeedback::PointsFeedback(Handle<Text> text, float lifeTime)
    : _text(std::move(text)), _lifeTime(lifeTime) {}

void PointsFeedback::SetValue(int value) {
    // Widened so that the magnitude of the most negative int still fits.
    const int64_t wide = value;
    std::string text(1, value > 0 ? '+' : '-');
    text += std::to_string(value > 0 ? wide : -wide);
    _text->SetText(text);
    _value = value;
}

void PointsFeedback::Awake() {
    Object().GetWorld().Destroy(Object(), _lifeTime);
}
