#pragma once

#include "base/Vec3.h"
#include "engine/Component.h"
#include "engine/ComponentType.h"
#include "engine/EngineObject.h"
#include "engine/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A scene object: a name, an active flag, a place in the hierarchy, a 2D transform (position,
// scale, rotation about z) and the components attached to it. Objects are made by the world
// (World::CreateObject, templates, scene builders) and owned by their parent or the world.
class GameObject : public EngineObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    static Handle<GameObject> Create(std::string name, GameObject* parent = nullptr);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    World& GetWorld() const { return *_world; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    GameObject* Parent() const { return _parent; }
    // Children in sibling order. Do not keep the reference across hooks that may reparent.
    // Objects are made and destroyed every frame: their lists' memory comes from the pool too.
    using ChildList =
        std::vector<std::unique_ptr<GameObject>, SmallPoolAllocator<std::unique_ptr<GameObject>>>;
    using ComponentList =
        std::vector<std::unique_ptr<Component>, SmallPoolAllocator<std::unique_ptr<Component>>>;

    const ChildList& Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    GameObject* Child(size_t index) const;
    Handle<GameObject> FindChild(const std::string& name) const;
    // Reparents the object; with worldPositionStays its world position, scale and rotation
    // are kept, otherwise its local values. A null parent makes it a root.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject& ancestor) const;

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position) {
        _localPosition = position;
        ForgetPositions();
    }
    // Worked out once after a change of this object's place or of any parent's transform.
    Vec3 Position() const {
        if (!_parent)
            return _localPosition;
        if (_positionKnown && _parentGeneration == _parent->_childGeneration)
            return _position;
        return WorkOutPosition();
    }
    void SetPosition(Vec3 position);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale) {
        _localScale = scale;
        ForgetChildPositions();
    }
    Vec3 LossyScale() const;
    // Degrees, counter-clockwise.
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) {
        _localRotation = degrees;
        ForgetChildPositions();
    }
    float Rotation() const;
    void SetRotation(float degrees);
    Vec3 TransformPoint(Vec3 localPoint) const;
    // Changes whenever this object's world transform may have changed since it was last asked:
    // its own or a parent's place, scale or rotation, or a new parent anywhere above. Two equal
    // answers mean nothing above changed in between; a transform set to the value it had counts
    // as a change.
    uint64_t TransformVersion() const {
        if (_watchedGeneration != _childGeneration)
            Watch();
        return _childGeneration;
    }
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;

    template <class T, class... Args> Handle<T> AddComponent(Args&&... args);
    template <class T> Handle<T> GetComponent() const;
    template <class T> std::vector<Handle<T>> GetComponents() const;
    // This object first, then its children depth-first.
    template <class T> Handle<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents up to the root.
    template <class T> Handle<T> GetComponentInParent() const;
    const ComponentList& Components() const { return _components; }

    // Survives scene loads; the object becomes a root.
    void DontDestroyOnLoad();
    bool Persistent() const { return _persistent; }

private:
    friend class World;
    friend class Component;

    void AttachComponent(std::unique_ptr<Component> component);
    void AdoptChild(std::unique_ptr<GameObject> child);
    // Most objects hold a few components and children: their lists start with room for this
    // many rather than growing one, two, four.
    static constexpr size_t FIRST_LIST_ROOM = 4;
    // The same steps as TransformPoint up the whole chain, in the same order, so a kept position
    // is bit for bit the one the chain gives. Every object two or more levels above is marked
    // as keeping a position that far below it; no parent's own position is worked out.
    Vec3 WorkOutPosition() const;
    [[gnu::noinline]] Vec3 StepsUpFrom(const GameObject& from, Vec3 point) const;
    // Drop the kept world positions of this object and everything below it (or only below).
    // The children's are dropped at once by a new generation, which they compare when asked;
    // further down the walk goes only through objects marked as keeping a position that far
    // below them. Moving a shape whose pieces are asked for costs no walk over the pieces.
    void ForgetPositions() {
        _positionKnown = false;
        ForgetChildPositions();
    }
    void ForgetChildPositions() {
        ++_childGeneration;
        if (_keptFarBelow)
            ForgetFarBelow();
    }
    void ForgetFarBelow();
    // Marks the chain above as a kept position of a child would, so that every change above
    // reaches this object's generation.
    void Watch() const;
    void PropagateActivation(bool active);
    void UpdateActiveInHierarchy();
    std::unique_ptr<GameObject> DetachChild(GameObject& child);

    template <class T>
    void CollectInChildren(std::vector<Handle<T>>& out, bool includeInactive, bool firstOnly) const;

    static constexpr size_t NOT_A_ROOT = static_cast<size_t>(-1);

    World* _world = nullptr;
    // Where the world keeps this object while it is a root.
    size_t _rootSlot = NOT_A_ROOT;
    std::string _name;
    GameObject* _parent = nullptr;
    ChildList _children;
    ComponentList _components;
    Vec3 _localPosition{0, 0, 0};
    Vec3 _localScale{1, 1, 1};
    float _localRotation = 0;
    // Changes with every change of this object's world transform that its children's kept
    // positions were worked out from.
    uint64_t _childGeneration = 0;
    // The generation TransformVersion last marked the chain above in; none at first.
    mutable uint64_t _watchedGeneration = ~uint64_t{0};
    // A kept world position: the parent's generation it was worked out in. Roots keep none,
    // their local position is their world position.
    mutable uint64_t _parentGeneration = 0;
    mutable Vec3 _position{0, 0, 0};
    mutable bool _positionKnown = false;
    // Some object two or more levels below may keep a world position: one that keeps its
    // position marks its grandparent and every object above that.
    mutable bool _keptFarBelow = false;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _persistent = false;
    bool _destroying = false;
};

template <class T, class... Args> Handle<T> GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    static_cast<Component*>(raw)->_typeId = ComponentType::Id<T>();
    AttachComponent(std::move(component));
    return Handle<T>(raw);
}

template <class T> Handle<T> GameObject::GetComponent() const {
    for (const auto& component : _components)
        if (component->IsAlive())
            if (auto* typed = component->template As<T>())
                return Handle<T>(typed);
    return {};
}

template <class T> std::vector<Handle<T>> GameObject::GetComponents() const {
    std::vector<Handle<T>> out;
    for (const auto& component : _components)
        if (component->IsAlive())
            if (auto* typed = component->template As<T>())
                out.emplace_back(typed);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<Handle<T>>& out, bool includeInactive,
                                   bool firstOnly) const {
    if (!includeInactive && !_activeInHierarchy)
        return;
    for (const auto& component : _components) {
        if (!component->IsAlive())
            continue;
        if (auto* typed = component->template As<T>()) {
            out.emplace_back(typed);
            if (firstOnly)
                return;
        }
    }
    for (const auto& child : _children) {
        if (!child->IsAlive())
            continue;
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <class T> Handle<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Handle<T>> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? Handle<T>() : out.front();
}

template <class T>
std::vector<Handle<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Handle<T>> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T> Handle<T> GameObject::GetComponentInParent() const {
    for (const GameObject* object = this; object; object = object->_parent)
        if (auto found = object->GetComponent<T>())
            return found;
    return {};
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy();
}

template <class T> Handle<T> Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T> Handle<T> Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> Handle<T> Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}
template <class T> std::vector<Handle<T>> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T>
std::vector<Handle<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
