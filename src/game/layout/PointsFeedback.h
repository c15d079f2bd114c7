#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

class Text;

// A floating score label that shows a signed value and removes its own object after its
// life time.
class PointsFeedback : public Component {
public:
    PointsFeedback() = default;
    explicit PointsFeedback(Handle<Text> text, float lifeTime = 3);

    int Value() const { return _value; }
    // Shows "+" and the value when it is positive, otherwise "-" and its magnitude (so 0 shows
    // "-0").
    void SetValue(int value);

protected:
    // When created: the object's destruction is scheduled lifeTime seconds later.
    void Awake() override;

private:
    Handle<Text> _text;
    float _lifeTime = 3;
    int _value = 0;
};
