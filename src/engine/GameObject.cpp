/*
 * Keeps the scene tree: an object owns its components and children, points back at its parent, and
 * derives its active state and world transform from the chain above it. Activation takes two
 * passes, first the flags of the whole subtree, then the calls to its components. World positions
 * are worked out by walking up the chain and then kept, with generations and marks on the
 * ancestors recording what they depend on. Changing parent moves ownership between the old parent,
 * the world's roots and the new parent.
 */
#include "engine/GameObject.h"

#include "engine/World.h"

#include <cmath>
#include <numbers>

namespace {
// Out of line, so the steps of a chain without rotation keep their values in registers.
[[gnu::noinline]] Vec3 Rotated(Vec3 point, float degrees) {
    // Positive angles turn counter-clockwise: (1, 0) by 90 degrees gives (0, 1). z is untouched.
    const double radians = degrees * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    return Vec3{point.x * c - point.y * s, point.x * s + point.y * c, point.z};
}
Vec3 Rotate(Vec3 point, float degrees) {
    return degrees == 0 ? point : Rotated(point, degrees);
}
// One step of TransformPoint: from the object's local space into its parent's.
Vec3 ToParentSpace(const GameObject& object, Vec3 localPoint) {
    // The order is scale, rotate, then move. With scale 2, rotation 90 and position (5, 0), the
    // point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    const Vec3 scale = object.LocalScale();
    const Vec3 position = object.LocalPosition();
    Vec3 point{localPoint.x * scale.x, localPoint.y * scale.y, localPoint.z * scale.z};
    point = Rotate(point, object.LocalRotation());
    return Vec3{point.x + position.x, point.y + position.y, point.z + position.z};
}
float SafeDivide(float value, float by) {
    // An axis scaled to zero has no inverse; 0 keeps infinities and NaN out of the transforms.
    return by == 0 ? 0 : value / by;
}

} // namespace

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

GameObject::~GameObject() = default;

Handle<GameObject> GameObject::Create(std::string name, GameObject* parent) {
    return Handle<GameObject>(&World::Current().CreateObject(std::move(name), parent));
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value)
        return;
    const bool wasActive = _activeInHierarchy;
    _activeSelf = value;
    // The whole subtree's flags are settled before any component is told, so hooks see the final
    // state. Under an inactive parent the hierarchy state does not change and nothing is
    // propagated.
    UpdateActiveInHierarchy();
    if (wasActive != _activeInHierarchy)
        PropagateActivation(_activeInHierarchy);
}

void GameObject::UpdateActiveInHierarchy() {
    // An object's own flag comes before its children's, since each child reads its parent's.
    _activeInHierarchy = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    for (auto& child : _children)
        child->UpdateActiveInHierarchy();
}

void GameObject::PropagateActivation(bool active) {
    if (!IsAlive())
        return;
    // Hooks may add components or children, or destroy them: walk copies. A destroyed one keeps
    // its memory until the end of the frame, so the copies hold plain pointers and skip the
    // dead. The walk recurses (and may re-enter through hooks): each level copies its lists to
    // the top of the world's stacks and walks its own range by index, as deeper levels grow
    // them, so toggling an object allocates nothing once warmed up.
    std::vector<Component*>& components = _world->_activationComponents;
    // If this level holds entries 0 to 2, a nested call works from 3 upwards and cuts the list
    // back to 3 before returning. The loop's bound relies on that, and indexing survives the list
    // being reallocated.
    const size_t firstComponent = components.size();
    for (auto& component : _components)
        components.push_back(component.get());
    for (size_t i = firstComponent; i < components.size(); ++i) {
        Component* component = components[i];
        if (!component->IsAlive())
            continue;
        if (active) {
            _world->ActivateComponent(*component);
        } else {
            _world->DeactivateComponent(*component);
            // Routines stop with the object whether or not their component was enabled.
            if (component->_runningRoutines > 0)
                _world->Routines().StopAll(*component);
        }
    }
    components.resize(firstComponent);
    std::vector<GameObject*>& children = _world->_activationChildren;
    const size_t firstChild = children.size();
    for (auto& child : _children)
        children.push_back(child.get());
    // A child switched off itself was inactive before and stays so, and its subtree with it.
    for (size_t i = firstChild; i < children.size(); ++i)
        if (GameObject* child = children[i]; child->IsAlive() && child->_activeSelf)
            child->PropagateActivation(active);
    children.resize(firstChild);
}

GameObject* GameObject::Child(size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

Handle<GameObject> GameObject::FindChild(const std::string& name) const {
    for (auto& child : _children)
        if (child->IsAlive() && child->_name == name)
            return Handle<GameObject>(child.get());
    return {};
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* object = _parent; object; object = object->_parent)
        if (object == &ancestor)
            return true;
    return false;
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject& child) {
    // Only direct children are searched. Ownership passes to the caller, who must store the object
    // or it is destroyed.
    for (auto it = _children.begin(); it != _children.end(); ++it) {
        if (it->get() == &child) {
            auto owned = std::move(*it);
            _children.erase(it);
            owned->_parent = nullptr;
            owned->ForgetPositions();
            return owned;
        }
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // Moving an object under itself or a descendant would close a loop, and the walks up the
    // parents would never end.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(*this)))
        return;
    // Read while the old parent link still stands, as DetachChild clears it.
    const Vec3 position = Position();
    const Vec3 scale = LossyScale();
    const float rotation = Rotation();
    std::unique_ptr<GameObject> self = _world->TakeOwnership(*this);
    if (!self)
        return;
    const bool wasActive = _activeInHierarchy;
    if (parent) {
        _parent = parent;
        parent->AdoptChild(std::move(self));
    } else {
        _parent = nullptr;
        _world->AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        const Vec3 parentScale = _parent ? _parent->LossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of scale 2 becomes local scale 3.
        _localScale = Vec3{SafeDivide(scale.x, parentScale.x), SafeDivide(scale.y, parentScale.y),
                           SafeDivide(scale.z, parentScale.z)};
        _localRotation = rotation - (_parent ? _parent->Rotation() : 0.0f);
        SetPosition(position);
    }
    // Needed even when the local values are unchanged, because the same local position now means
    // another place in the world.
    ForgetPositions();
    UpdateActiveInHierarchy();
    if (wasActive != _activeInHierarchy)
        PropagateActivation(_activeInHierarchy);
}

// Must be called only on an object with a parent, whose generation is read at the end.
Vec3 GameObject::WorkOutPosition() const {
    // The unrotated steps in a loop that calls nothing, the rest out of line from the first
    // rotated one.
    Vec3 point = _localPosition;
    const GameObject* object = _parent;
    for (; object && object->_localRotation == 0; object = object->_parent) {
        // The direct parent needs no mark, since its generation is recorded below; ancestors
        // further up do.
        if (object != _parent)
            object->_keptFarBelow = true;
        point = ToParentSpace(*object, point);
    }
    // Null here means no ancestor was rotated, and the point is already in world space.
    if (object)
        point = StepsUpFrom(*object, point);
    _position = point;
    _parentGeneration = _parent->_childGeneration;
    _positionKnown = true;
    return point;
}

Vec3 GameObject::StepsUpFrom(const GameObject& from, Vec3 point) const {
    // Starts with the rotated ancestor itself, which the caller's loop stopped at without
    // applying.
    for (const GameObject* object = &from; object; object = object->_parent) {
        if (object != _parent)
            object->_keptFarBelow = true;
        point = ToParentSpace(*object, point);
    }
    return point;
}

// Marks the direct parent as well, unlike WorkOutPosition, because the generation kept here is
// this object's own.
void GameObject::Watch() const {
    // A mark stays until a change above clears it, and that change moves this generation too.
    for (const GameObject* object = _parent; object; object = object->_parent)
        object->_keptFarBelow = true;
    _watchedGeneration = _childGeneration;
}

void GameObject::ForgetFarBelow() {
    // The mark has done its work once the change is passed down; the next position worked out
    // through this object sets it again.
    _keptFarBelow = false;
    for (auto& child : _children)
        child->ForgetChildPositions();
}

void GameObject::SetPosition(Vec3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Vec3 GameObject::LossyScale() const {
    // A plain product along the chain, which takes no account of rotations between the scales.
    Vec3 scale = _localScale;
    for (const GameObject* object = _parent; object; object = object->_parent)
        scale = Vec3{scale.x * object->_localScale.x, scale.y * object->_localScale.y,
                     scale.z * object->_localScale.z};
    return scale;
}

float GameObject::Rotation() const {
    // Angles are summed without wrapping: 270 under 180 reads as 450.
    float rotation = _localRotation;
    for (const GameObject* object = _parent; object; object = object->_parent)
        rotation += object->_localRotation;
    return rotation;
}

void GameObject::SetRotation(float degrees) {
    // For 90 degrees in the world under a parent at 30, the local rotation is 60.
    SetLocalRotation(degrees - (_parent ? _parent->Rotation() : 0.0f));
}

Vec3 GameObject::TransformPoint(Vec3 localPoint) const {
    Vec3 point = localPoint;
    for (const GameObject* object = this; object; object = object->_parent)
        point = ToParentSpace(*object, point);
    return point;
}

Vec3 GameObject::InverseTransformPoint(Vec3 worldPoint) const {
    // The recursion undoes the outermost ancestor first, then each level reverses ToParentSpace:
    // move, rotate, scale. From the example there, (5, 2) goes back to (0, 2), (2, 0) and (1, 0).
    Vec3 point = _parent ? _parent->InverseTransformPoint(worldPoint) : worldPoint;
    point =
        Vec3{point.x - _localPosition.x, point.y - _localPosition.y, point.z - _localPosition.z};
    point = Rotate(point, -_localRotation);
    return Vec3{SafeDivide(point.x, _localScale.x), SafeDivide(point.y, _localScale.y),
                SafeDivide(point.z, _localScale.z)};
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Set before RegisterComponent, so the world gets a component that already knows its object.
    // The reference outlives the move, which hands over only the pointer.
    ref._gameObject = this;
    if (_components.capacity() == 0)
        _components.reserve(FIRST_LIST_ROOM);
    _components.push_back(std::move(component));
    _world->RegisterComponent(ref);
}

// Only stores the child; setting its _parent is left to the caller, as SetParent does.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    if (_children.capacity() == 0)
        _children.reserve(FIRST_LIST_ROOM);
    _children.push_back(std::move(child));
}

void GameObject::DontDestroyOnLoad() {
    // Only the flag of a root is set, so a child first leaves its parent, keeping its place in the
    // world.
    if (_parent)
        SetParent(nullptr, true);
    _persistent = true;
}
