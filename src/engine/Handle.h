#pragma once

#include "engine/EngineObject.h"
#include "engine/Exceptions.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

class Component;

// The one reference type for scene objects and components. It reads as none once its target
// has been destroyed, even while the target's memory is still waiting to be freed at the end of
// the frame, and it never reaches freed memory because the token outlives the target.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : _ptr(target) {
        if (target)
            _token = static_cast<const EngineObject*>(target)->Token();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : _ptr(other.Get()) {
        if (_ptr)
            _token = other.TokenRef();
    }

    T* Get() const { return (_token && _token->alive) ? _ptr : nullptr; }
    T* operator->() const {
        T* target = Get();
        if (!target)
            throw NullReferenceException("The object has been destroyed or was never set");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Two handles are equal when they refer to the same live object; every dead or empty
    // handle equals none.
    template <class U> bool operator==(const Handle<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    // Between component types the cast asks Component::As, which keeps the answer per pair of
    // concrete and asked type: a failing dynamic_cast walks the whole hierarchy every time.
    template <class U> Handle<U> As() const {
        if constexpr (std::is_base_of_v<U, T>) {
            return Handle<U>(Get());
        } else if constexpr (std::is_base_of_v<Component, T> && std::is_base_of_v<Component, U>) {
            T* target = Get();
            return Handle<U>(target ? target->template As<U>() : nullptr);
        } else {
            return Handle<U>(dynamic_cast<U*>(Get()));
        }
    }

    void Reset() {
        _ptr = nullptr;
        _token.reset();
    }

    const std::shared_ptr<LifeToken>& TokenRef() const { return _token; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<LifeToken> _token;
};

template <class T> struct std::hash<Handle<T>> {
    size_t operator()(const Handle<T>& handle) const noexcept {
        return std::hash<const void*>()(handle.Get());
    }
};
