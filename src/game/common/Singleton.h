#pragma once

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/World.h"

// Base of the single-instance components. The first component of a type to be created
// registers as `Instance`, survives scene loads and runs OnInit; a later one (the duplicate a
// second load of the first scene brings) destroys its whole scene object at once, so it must
// sit alone on its own root object.
template <class T> class Singleton : public Component {
public:
    static Handle<T> Instance() { return _instance; }

protected:
    // When created. Derived classes that override it call this first and stop when
    // IsAlive() is false afterwards (the duplicate case).
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!_instance) {
            _instance = Handle<T>(self);
            Object().DontDestroyOnLoad();
            OnInit();
        } else if (_instance.Get() != self) {
            Object().GetWorld().DestroyImmediate(Object());
        }
    }
    // Once, when this component has become the instance.
    virtual void OnInit() {}

private:
    static inline Handle<T> _instance;
};
