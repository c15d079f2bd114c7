#include "engine/World.h"

#include "engine/Input.h"
#include "engine/Log.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace {
World* current = nullptr;
// A frame that stalls (a debugger, a slow disk) must not run hundreds of fixed steps after it.
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
} // namespace

World::World(Backend* backend) : _previous(current) {
    if (backend) {
        _backend = backend;
    } else {
        _ownBackend = std::make_unique<Backend>();
        _backend = _ownBackend.get();
    }
    current = this;
}

World::~World() {
    // Routine frames may hold handles and callbacks into components: end them first, then take
    // every object down with its hooks so class-wide subscriptions are released.
    _routines.StopEverything();
    auto roots = std::vector<GameObject*>();
    for (auto& root : _roots)
        roots.push_back(root.get());
    for (GameObject* root : roots)
        if (root->IsAlive())
            DestroyImmediate(*root);
    _routines.StopEverything();
    _deadComponents.clear();
    _deadObjects.clear();
    _roots.clear();
    current = _previous;
}

World& World::Current() {
    if (!current)
        throw InvalidOperationException("No world is running");
    return *current;
}

World* World::CurrentOrNull() {
    return current;
}

void World::SetBackend(Backend* backend) {
    if (backend) {
        _backend = backend;
        _ownBackend.reset();
    }
}

template <class F> void World::Guard(F&& hook) {
    try {
        hook();
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
}

void World::RunFrame(float deltaTime) {
    ++_frame;
    _unscaledDeltaTime = deltaTime;
    _deltaTime = deltaTime * _timeScale;
    _time += _deltaTime;

    _backend->PollInput();

    _fixedAccumulator += _deltaTime;
    int fixedSteps = 0;
    while (_fixedAccumulator + 1e-9 >= FIXED_STEP_LENGTH &&
           fixedSteps < MAX_FIXED_STEPS_PER_FRAME) {
        _fixedAccumulator -= FIXED_STEP_LENGTH;
        ++fixedSteps;
        _inFixedStep = true;
        const size_t count = _fixedWalk.size();
        for (size_t i = 0; i < count; ++i) {
            Component* component = _fixedWalk[i];
            if (component->IsAlive() && !component->_noFixedUpdate && component->_started &&
                component->IsActiveAndEnabled()) {
                Guard([&] { component->FixedUpdate(); });
                _hooklessInWalks += component->_noFixedUpdate;
            }
        }
        _inFixedStep = false;
    }
    if (fixedSteps == MAX_FIXED_STEPS_PER_FRAME)
        _fixedAccumulator = 0;

    if (!_startQueue.empty()) {
        // Start hooks may enable components that queue themselves: walk a copy. A component
        // disabled again before its turn leaves the queue; its next enable queues it anew.
        std::swap(_startQueue, _startWalk);
        _startQueue.clear();
        for (Component* component : _startWalk) {
            if (!component->IsAlive())
                continue;
            component->_queuedForStart = false;
            if (component->_started || !component->IsActiveAndEnabled())
                continue;
            component->_started = true;
            Guard([&] { component->Start(); });
        }
        _startWalk.clear();
    }

    // Components created during this walk are appended and get their first step next frame.
    const size_t count = _updateWalk.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _updateWalk[i];
        if (component->IsAlive() && !component->_noUpdate && component->_started &&
            component->IsActiveAndEnabled()) {
            Guard([&] { component->Update(); });
            _hooklessInWalks += component->_noUpdate;
        }
    }

    _routines.StepFrame(_frame, _time);

    const size_t guiCount = _guiWalk.size();
    for (size_t i = 0; i < guiCount; ++i) {
        Component* component = _guiWalk[i];
        if (component->IsAlive() && !component->_noGui && component->_awoken &&
            component->IsActiveAndEnabled()) {
            Guard([&] { component->OnGUI(); });
            _hooklessInWalks += component->_noGui;
        }
    }

    Guard([&] { _backend->Present(*this); });

    _routines.StepEndOfFrame(_frame);

    RunDestructions();
    FreeDestroyed();

    if (_requestedScene) {
        std::string name = std::move(*_requestedScene);
        _requestedScene.reset();
        PerformSceneLoad(name);
    }
    if (_frameEndStep)
        Guard([&] { _frameEndStep(); });
    Input::EndFrame();
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    if (parent && parent->IsAlive()) {
        object->_parent = parent;
        parent->_children.push_back(std::move(object));
        ref.UpdateActiveInHierarchy();
    } else {
        _roots.push_back(std::move(object));
    }
    return ref;
}

Handle<GameObject> World::Find(const std::string& name) const {
    std::vector<const GameObject*> stack;
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        const GameObject* object = stack.back();
        stack.pop_back();
        if (!object->IsAlive())
            continue;
        if (object->Name() == name)
            return Handle<GameObject>(const_cast<GameObject*>(object));
        for (auto it = object->Children().rbegin(); it != object->Children().rend(); ++it)
            stack.push_back(it->get());
    }
    return {};
}

void World::RegisterComponent(Component& component) {
    const std::type_info* type = &typeid(component);
    _components.push_back(&component);
    // Which hooks are the base versions is a property of the concrete type: once one component
    // of the type ran one, the type's later components never join that walk.
    const auto known = _hooklessOfType.find(type);
    const uint8_t hookless = known == _hooklessOfType.end() ? 0 : known->second;
    component._noUpdate = hookless & NO_UPDATE;
    component._noFixedUpdate = hookless & NO_FIXED_UPDATE;
    component._noGui = hookless & NO_GUI;
    if (!component._noUpdate)
        _updateWalk.push_back(&component);
    if (!component._noFixedUpdate)
        _fixedWalk.push_back(&component);
    if (!component._noGui)
        _guiWalk.push_back(&component);
    // Which indices a concrete type belongs to is worked out once per type, not per component.
    auto [memo, fresh] = _indicesOfType.try_emplace(type);
    if (fresh)
        for (auto& [indexedType, index] : _typeIndex)
            if (index.matches(&component))
                memo->second.push_back(&index);
    for (TypeIndex* index : memo->second)
        index->members.push_back(&component);
    if (!_buildStack.empty()) {
        component._pendingBuild = true;
        _buildStack.back().push_back(&component);
    } else {
        ActivateComponent(component);
    }
}

void World::ActivateComponent(Component& component) {
    if (!component.IsAlive() || component._pendingBuild || !component.Object().ActiveInHierarchy())
        return;
    if (!component._awoken) {
        component._awoken = true;
        Guard([&] { component.Awake(); });
    }
    if (component.IsAlive() && component._enabled && !component._enableCalled &&
        component.Object().ActiveInHierarchy()) {
        component._enableCalled = true;
        if (!component._started && !component._queuedForStart) {
            component._queuedForStart = true;
            _startQueue.push_back(&component);
        }
        Guard([&] { component.OnEnable(); });
    }
}

void World::DeactivateComponent(Component& component) {
    if (component._enableCalled) {
        component._enableCalled = false;
        Guard([&] { component.OnDisable(); });
    }
}

void World::BeginBuild() {
    _buildStack.emplace_back();
}

void World::WithinBuild(const std::function<void()>& configure) {
    if (Building()) {
        configure();
        return;
    }
    BeginBuild();
    try {
        configure();
    } catch (...) {
        EndBuild();
        throw;
    }
    EndBuild();
}

void World::EndBuild() {
    if (_buildStack.empty())
        throw InvalidOperationException("EndBuild without BeginBuild");
    auto built = std::move(_buildStack.back());
    _buildStack.pop_back();
    for (Component* component : built)
        component->_pendingBuild = false;
    for (Component* component : built)
        ActivateComponent(*component);
}

void World::TearDown(Component& component) {
    if (component._destroying || !component.IsAlive())
        return;
    component._destroying = true;
    DeactivateComponent(component);
    _routines.StopAll(component);
    if (component._awoken)
        Guard([&] { component.OnDestroy(); });
    _routines.StopAll(component);
    component.MarkDestroyed();
    _componentsDirty = true;
    ++_deadSinceFree;
}

void World::TearDown(GameObject& object) {
    if (object._destroying || !object.IsAlive())
        return;
    object._destroying = true;
    // Hooks may add or remove children and components meanwhile: walk copies.
    std::vector<Component*> components;
    for (auto& component : object._components)
        components.push_back(component.get());
    for (Component* component : components)
        TearDown(*component);
    std::vector<GameObject*> children;
    for (auto& child : object._children)
        children.push_back(child.get());
    for (GameObject* child : children)
        TearDown(*child);
    object.MarkDestroyed();
}

std::unique_ptr<GameObject> World::TakeOwnership(GameObject& object) {
    if (object._parent)
        return object._parent->DetachChild(object);
    for (auto it = _roots.begin(); it != _roots.end(); ++it) {
        if (it->get() == &object) {
            auto owned = std::move(*it);
            _roots.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void World::DestroyImmediate(GameObject& object) {
    if (!object.IsAlive() || object._destroying)
        return;
    TearDown(object);
    if (auto owned = TakeOwnership(object))
        _deadObjects.push_back(std::move(owned));
}

void World::DestroyImmediate(Component& component) {
    if (!component.IsAlive() || component._destroying)
        return;
    TearDown(component);
    auto& list = component.Object()._components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            _deadComponents.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

void World::Destroy(GameObject& object, float delaySeconds) {
    PendingDestroy request;
    request.object = Handle<GameObject>(&object);
    request.endOfFrame = delaySeconds <= 0;
    request.dueTime = _time + delaySeconds;
    _earliestDestroy = request.endOfFrame ? -std::numeric_limits<double>::infinity()
                                          : std::min(_earliestDestroy, request.dueTime);
    _pendingDestroys.push_back(std::move(request));
}

void World::Destroy(Component& component, float delaySeconds) {
    PendingDestroy request;
    request.component = Handle<Component>(&component);
    request.endOfFrame = delaySeconds <= 0;
    request.dueTime = _time + delaySeconds;
    _earliestDestroy = request.endOfFrame ? -std::numeric_limits<double>::infinity()
                                          : std::min(_earliestDestroy, request.dueTime);
    _pendingDestroys.push_back(std::move(request));
}

void World::RunDestructions() {
    // Most frames nothing is due while delayed requests wait: that is known without a walk.
    if (_pendingDestroys.empty() || _time + 1e-6 < _earliestDestroy)
        return;
    // Sorted out first, destroyed after: destruction hooks may request further destructions,
    // which are appended and wait for the next frame.
    size_t kept = 0;
    _earliestDestroy = std::numeric_limits<double>::infinity();
    for (auto& request : _pendingDestroys) {
        const bool due = request.endOfFrame || _time + 1e-6 >= request.dueTime;
        if (due) {
            _dueDestroys.push_back(std::move(request));
        } else if (request.object || request.component) {
            _earliestDestroy = std::min(_earliestDestroy, request.dueTime);
            _pendingDestroys[kept++] = std::move(request);
        }
    }
    _pendingDestroys.resize(kept);
    for (auto& request : _dueDestroys) {
        if (auto* object = request.object.Get())
            DestroyImmediate(*object);
        else if (auto* component = request.component.Get())
            DestroyImmediate(*component);
    }
    _dueDestroys.clear();
}

void World::CompactWalks() {
    CompactWalk(_updateWalk, &Component::_noUpdate, NO_UPDATE);
    CompactWalk(_fixedWalk, &Component::_noFixedUpdate, NO_FIXED_UPDATE);
    CompactWalk(_guiWalk, &Component::_noGui, NO_GUI);
}

void World::CompactWalk(std::vector<Component*>& walk, bool Component::*hookless, uint8_t typeBit) {
    for (Component* component : walk)
        if (component->IsAlive() && component->*hookless)
            _hooklessOfType[&typeid(*component)] |= typeBit;
    // Components that were never called (their object inactive) leave too once their type is
    // known to lack the hook: most of a scene's UI waits inactive.
    std::erase_if(walk, [&](Component* component) {
        if (!component->IsAlive() || component->*hookless)
            return true;
        const auto known = _hooklessOfType.find(&typeid(*component));
        return known != _hooklessOfType.end() && (known->second & typeBit);
    });
}

void World::FreeDestroyed(bool force) {
    // Lists may only drop entries at the end of the frame, so no walk sees its list change; and
    // memory may only be freed once no list holds it. Compacting every list costs a walk over
    // all components, so destroyed objects are freed in batches rather than every frame.
    if (_hooklessInWalks >= HOOKLESS_BATCH) {
        CompactWalks();
        _hooklessInWalks = 0;
    }
    if (!force && _deadSinceFree < FREE_BATCH)
        return;
    if (_componentsDirty) {
        std::erase_if(_components, [](Component* component) { return !component->IsAlive(); });
        std::erase_if(_startQueue, [](Component* component) { return !component->IsAlive(); });
        for (auto& [indexedType, index] : _typeIndex)
            std::erase_if(index.members,
                          [](Component* component) { return !component->IsAlive(); });
        CompactWalks();
        _hooklessInWalks = 0;
        _componentsDirty = false;
    }
    _deadSinceFree = 0;
    // Destructors of freed objects may not reach back into the lists being cleared.
    auto objects = std::move(_deadObjects);
    auto components = std::move(_deadComponents);
    _deadObjects.clear();
    _deadComponents.clear();
}

void World::RegisterScene(const std::string& name, std::function<void()> builder) {
    _scenes[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) const {
    return _scenes.count(name) > 0;
}

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    _requestedScene = name;
}

void World::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    PerformSceneLoad(name);
}

void World::PerformSceneLoad(const std::string& name) {
    std::vector<GameObject*> doomed;
    for (auto& root : _roots)
        if (!root->Persistent())
            doomed.push_back(root.get());
    for (GameObject* root : doomed)
        DestroyImmediate(*root);
    std::erase_if(_pendingDestroys, [](const PendingDestroy& request) {
        return !request.object && !request.component;
    });
    _activeScene = name;
    ++_sceneLoads;
    // The scene's camera and UI fit themselves to the screen once, as they are built.
    _backend->FitScreen();
    BeginBuild();
    try {
        _scenes[name]();
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
    EndBuild();
}
