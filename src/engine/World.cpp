#include "engine/World.h"

#include "engine/Input.h"
#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>

namespace {
World* current = nullptr;
// A frame that stalls (a debugger, a slow disk) must not run hundreds of fixed steps after it.
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
// Float frame times summed over many frames land a hair below the exact total: a request due
// "after s seconds" must not slip a whole frame because of that.
constexpr double DUE_EPSILON = 1e-6;

// Due after the other: the heap's order, which puts the earliest due on top (and of requests
// due at the same moment, the earliest made).
template <class Request> bool DueAfter(const Request& a, const Request& b) {
    return a.dueTime != b.dueTime ? a.dueTime > b.dueTime : a.order > b.order;
}
} // namespace

World::World(Backend* backend) : _previous(current) {
    static std::atomic<uint64_t> worldsMade{0};
    _serial = ++worldsMade;
    _routines.SetClock(&_frame, &_time);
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
    for (GameObject* root : Roots())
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

template <class F> [[gnu::always_inline]] inline void World::Guard(F&& hook) {
    try {
        hook();
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
}

void World::RunFrame(float deltaTime) {
    ++_frame;
    _inFrame = true;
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
        Walk<FrameHook::FixedUpdate>(_fixedWalk);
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
            RefreshHooks(*component);
            Guard([&] { component->Start(); });
            if (component->_hooklessHooks & Component::HOOKLESS_START) [[unlikely]]
                _types[component->_typeId].hookless |= Component::HOOKLESS_START;
        }
        _startWalk.clear();
    }

    // Components created during this walk have not started: their first step is next frame.
    Walk<FrameHook::Update>(_updateWalk);

    _routines.StepFrame(_frame, _time);

    Walk<FrameHook::Gui>(_guiWalk);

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
    _inFrame = false;
    Input::EndFrame();
}

template <FrameHook HOOK> [[gnu::always_inline]] inline void World::Step(Component& component) {
    Guard([&] {
        if constexpr (HOOK == FrameHook::Update)
            component.Update();
        else if constexpr (HOOK == FrameHook::FixedUpdate)
            component.FixedUpdate();
        else
            component.OnGUI();
    });
    if (component._hooklessHooks & static_cast<uint8_t>(HOOK)) [[unlikely]]
        NoteHookless(component, HOOK);
}

template <FrameHook HOOK> void World::Walk(HookWalk& walk) {
    walk.walking = true;
    // The member list keeps its entries while it is walked (joiners wait in `joined`), so its
    // storage is read once.
    Component* const* members = walk.members.data();
    const size_t count = walk.members.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = members[i];
        if (walk.hasDue) [[unlikely]]
            StepDue<HOOK>(walk, component->_sequence);
        walk.current = component;
        if (component->_liveHooks & static_cast<uint8_t>(HOOK))
            Step<HOOK>(*component);
    }
    if (walk.hasDue)
        StepDue<HOOK>(walk, std::numeric_limits<uint64_t>::max());
    EndWalk(walk);
}

template <FrameHook HOOK> void World::StepDue(HookWalk& walk, uint64_t before) {
    while (walk.dueNext < walk.due.size() && walk.due[walk.dueNext]->_sequence < before) {
        Component* component = walk.due[walk.dueNext++];
        walk.current = component;
        if (component->_liveHooks & static_cast<uint8_t>(HOOK))
            Step<HOOK>(*component);
    }
    walk.hasDue = walk.dueNext < walk.due.size();
}

void World::EndWalk(HookWalk& walk) {
    walk.walking = false;
    walk.current = nullptr;
    walk.due.clear();
    walk.dueNext = 0;
    walk.hasDue = false;
    const auto bySequence = [](const Component* a, const Component* b) {
        return a->_sequence < b->_sequence;
    };
    for (Component* component : walk.joined) {
        if (walk.members.empty() || walk.members.back()->_sequence < component->_sequence)
            walk.members.push_back(component);
        else
            walk.members.insert(
                std::upper_bound(walk.members.begin(), walk.members.end(), component, bySequence),
                component);
    }
    walk.joined.clear();
}

void World::Join(HookWalk& walk, Component& component) {
    component._inWalks |= walk.hook;
    if (!walk.walking) {
        walk.joined.push_back(&component);
        EndWalk(walk);
        return;
    }
    walk.joined.push_back(&component);
    // Comes after the component being stepped: its turn in this walk is still ahead.
    if (!walk.current || component._sequence > walk.current->_sequence) {
        const auto it = std::upper_bound(
            walk.due.begin() + static_cast<ptrdiff_t>(walk.dueNext), walk.due.end(), &component,
            [](const Component* a, const Component* b) { return a->_sequence < b->_sequence; });
        walk.due.insert(it, &component);
        walk.hasDue = true;
    }
}

void World::MoveBetweenWalks(Component& component, uint8_t left, uint8_t joins) {
    for (HookWalk* walk : {&_updateWalk, &_fixedWalk, &_guiWalk}) {
        if (left & walk->hook)
            walk->hasLeavers = true;
        else if (joins & walk->hook)
            Join(*walk, component);
    }
}

void World::NoteHookless(Component& component, FrameHook hook) {
    _types[component._typeId].hookless |= static_cast<uint8_t>(hook);
    RefreshHooks(component);
}

void World::CompactWalk(HookWalk& walk) {
    if (!walk.hasLeavers || walk.walking)
        return;
    walk.hasLeavers = false;
    std::erase_if(walk.members, [&](Component* component) {
        if (component->_liveHooks & walk.hook)
            return false;
        component->_inWalks &= static_cast<uint8_t>(~walk.hook);
        return true;
    });
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    if (parent && parent->IsAlive()) {
        object->_parent = parent;
        parent->AdoptChild(std::move(object));
        ref.UpdateActiveInHierarchy();
    } else {
        AddRoot(std::move(object));
    }
    return ref;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size() - _rootHoles);
    for (const auto& root : _roots)
        if (root)
            roots.push_back(root.get());
    return roots;
}

void World::AddRoot(std::unique_ptr<GameObject> object) {
    object->_rootSlot = _roots.size();
    _roots.push_back(std::move(object));
}

Handle<GameObject> World::Find(const std::string& name) const {
    std::vector<const GameObject*> stack;
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it)
        if (*it)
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
    component._sequence = ++_nextSequence;
    _components.push_back(&component);
    // Which hooks are the base versions is a property of the concrete type: once one component
    // of the type ran one, the type's later components never join that walk.
    if (component._typeId >= _types.size())
        _types.resize(component._typeId + 1);
    TypeRecord& record = _types[component._typeId];
    component._hooklessHooks = record.hookless;
    // Which indices a concrete type belongs to is worked out once per type, not per component.
    if (!record.indicesKnown) {
        record.indices.clear();
        for (auto& index : _typeIndex)
            if (index && index->matches(&component))
                record.indices.push_back(index.get());
        record.indicesKnown = true;
    }
    for (TypeIndex* index : record.indices)
        index->members.push_back(&component);
    if (_buildDepth > 0) {
        component._pendingBuild = true;
        _buildStack[_buildDepth - 1].push_back(&component);
    } else {
        ActivateComponent(component);
    }
}

void World::ActivateComponent(Component& component) {
    if (!component.IsAlive() || component._pendingBuild || !component.Object().ActiveInHierarchy())
        return;
    if (!component._awoken)
        CallAwake(component);
    if (component.IsAlive() && component._enabled && !component._enableCalled &&
        component.Object().ActiveInHierarchy()) {
        component._enableCalled = true;
        // A type with no start hook and no per-frame steps has nothing to wait for: its start
        // changes no walk it would join and calls nothing.
        constexpr uint8_t NOTHING_TO_START = Component::HOOKLESS_START |
                                             static_cast<uint8_t>(FrameHook::Update) |
                                             static_cast<uint8_t>(FrameHook::FixedUpdate);
        if (!component._started &&
            (component._hooklessHooks & NOTHING_TO_START) == NOTHING_TO_START)
            component._started = true;
        RefreshHooks(component);
        if (!component._started && !component._queuedForStart) {
            component._queuedForStart = true;
            _startQueue.push_back(&component);
        }
        if (!(component._hooklessHooks & Component::HOOKLESS_ENABLE))
            CallEnableHook(component);
    }
}

void World::CallAwake(Component& component) {
    component._awoken = true;
    Guard([&] { component.Awake(); });
}

void World::CallEnableHook(Component& component) {
    Guard([&] { component.OnEnable(); });
    if (component._hooklessHooks & Component::HOOKLESS_ENABLE) [[unlikely]]
        _types[component._typeId].hookless |= Component::HOOKLESS_ENABLE;
}

void World::CallDisableHook(Component& component) {
    Guard([&] { component.OnDisable(); });
    if (component._hooklessHooks & Component::HOOKLESS_DISABLE) [[unlikely]]
        _types[component._typeId].hookless |= Component::HOOKLESS_DISABLE;
}

void World::DeactivateComponent(Component& component) {
    if (component._enableCalled) {
        component._enableCalled = false;
        RefreshHooks(component);
        if (!(component._hooklessHooks & Component::HOOKLESS_DISABLE))
            CallDisableHook(component);
    }
}

void World::BeginBuild() {
    if (_buildStack.size() == _buildDepth)
        _buildStack.emplace_back();
    _buildStack[_buildDepth++].clear();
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
    if (_buildDepth == 0)
        throw InvalidOperationException("EndBuild without BeginBuild");
    // The hooks may open builds of their own: the closed build's list moves to a scratch list
    // of this depth, which nothing else touches until the hooks are done.
    if (_builtScratch.size() == _builtDepth)
        _builtScratch.emplace_back();
    std::vector<Component*>& built = _builtScratch[_builtDepth++];
    built.swap(_buildStack[--_buildDepth]);
    _buildStack[_buildDepth].clear();
    for (Component* component : built)
        component->_pendingBuild = false;
    struct DepthGuard {
        size_t& depth;
        std::vector<Component*>& list;
        ~DepthGuard() {
            list.clear();
            --depth;
        }
    } guard{_builtDepth, built};
    for (size_t i = 0; i < built.size(); ++i)
        ActivateComponent(*built[i]);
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
    RefreshHooks(component);
    _componentsDirty = true;
    ++_deadSinceFree;
}

void World::TearDown(GameObject& object) {
    if (object._destroying || !object.IsAlive())
        return;
    object._destroying = true;
    // Hooks may add or remove children and components meanwhile: walk copies. Nested tear-downs
    // push their copies above this level's range and drop them before returning.
    const size_t firstComponent = _doomedComponents.size();
    for (auto& component : object._components)
        _doomedComponents.push_back(component.get());
    for (size_t i = firstComponent; i < _doomedComponents.size(); ++i)
        TearDown(*_doomedComponents[i]);
    _doomedComponents.resize(firstComponent);
    const size_t firstChild = _doomedChildren.size();
    for (auto& child : object._children)
        _doomedChildren.push_back(child.get());
    for (size_t i = firstChild; i < _doomedChildren.size(); ++i)
        TearDown(*_doomedChildren[i]);
    _doomedChildren.resize(firstChild);
    object.MarkDestroyed();
}

std::unique_ptr<GameObject> World::TakeOwnership(GameObject& object) {
    if (object._parent)
        return object._parent->DetachChild(object);
    const size_t slot = object._rootSlot;
    if (slot >= _roots.size() || _roots[slot].get() != &object)
        return nullptr;
    auto owned = std::move(_roots[slot]);
    object._rootSlot = GameObject::NOT_A_ROOT;
    ++_rootHoles;
    while (!_roots.empty() && !_roots.back()) {
        _roots.pop_back();
        --_rootHoles;
    }
    // Every walk over the roots walks a copy (Roots()), so closing the holes here is safe.
    if (_rootHoles > 32 && _rootHoles * 2 > _roots.size()) {
        std::erase_if(_roots, [](const std::unique_ptr<GameObject>& root) { return !root; });
        for (size_t i = 0; i < _roots.size(); ++i)
            _roots[i]->_rootSlot = i;
        _rootHoles = 0;
    }
    return owned;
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
    RequestDestroy(std::move(request), delaySeconds);
}

void World::Destroy(Component& component, float delaySeconds) {
    PendingDestroy request;
    request.component = Handle<Component>(&component);
    RequestDestroy(std::move(request), delaySeconds);
}

void World::RequestDestroy(PendingDestroy request, float delaySeconds) {
    request.order = ++_destroyRequests;
    if (delaySeconds <= 0) {
        _endOfFrameDestroys.push_back(std::move(request));
        return;
    }
    request.dueTime = _time + delaySeconds;
    _delayedDestroys.push_back(std::move(request));
    std::push_heap(_delayedDestroys.begin(), _delayedDestroys.end(), DueAfter<PendingDestroy>);
}

void World::RunDestructions() {
    const auto delayedDue = [&] {
        return !_delayedDestroys.empty() && _time + DUE_EPSILON >= _delayedDestroys.front().dueTime;
    };
    if (_endOfFrameDestroys.empty() && !delayedDue())
        return;
    // Sorted out first, destroyed after: destruction hooks may request further destructions,
    // which wait for the next frame. The due requests are destroyed in the order they were made.
    std::swap(_dueDestroys, _endOfFrameDestroys);
    const auto firstDelayed = static_cast<ptrdiff_t>(_dueDestroys.size());
    while (delayedDue()) {
        std::pop_heap(_delayedDestroys.begin(), _delayedDestroys.end(), DueAfter<PendingDestroy>);
        _dueDestroys.push_back(std::move(_delayedDestroys.back()));
        _delayedDestroys.pop_back();
    }
    const auto byOrder = [](const PendingDestroy& a, const PendingDestroy& b) {
        return a.order < b.order;
    };
    const auto delayed = _dueDestroys.begin() + firstDelayed;
    if (delayed != _dueDestroys.end()) {
        std::sort(delayed, _dueDestroys.end(), byOrder);
        std::inplace_merge(_dueDestroys.begin(), delayed, _dueDestroys.end(), byOrder);
    }
    for (auto& request : _dueDestroys) {
        if (auto* object = request.object.Get())
            DestroyImmediate(*object);
        else if (auto* component = request.component.Get())
            DestroyImmediate(*component);
    }
    _dueDestroys.clear();
}

void World::FreeDestroyed(bool force) {
    // Lists may only drop entries at the end of the frame, so no walk sees its list change; and
    // memory may only be freed once no list holds it. The hook walks shed their leavers every
    // frame (they hold only live hooks); compacting the other lists costs a walk over all
    // components, so destroyed objects are freed in batches rather than every frame.
    CompactWalk(_updateWalk);
    CompactWalk(_fixedWalk);
    CompactWalk(_guiWalk);
    if (!force && _deadSinceFree < FREE_BATCH)
        return;
    if (_componentsDirty) {
        std::erase_if(_components, [](Component* component) { return !component->IsAlive(); });
        std::erase_if(_startQueue, [](Component* component) { return !component->IsAlive(); });
        for (auto& index : _typeIndex)
            if (index)
                std::erase_if(index->members,
                              [](Component* component) { return !component->IsAlive(); });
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
    for (GameObject* root : Roots())
        if (!root->Persistent())
            doomed.push_back(root);
    for (GameObject* root : doomed)
        DestroyImmediate(*root);
    const auto targetGone = [](const PendingDestroy& request) {
        return !request.object && !request.component;
    };
    std::erase_if(_endOfFrameDestroys, targetGone);
    std::erase_if(_delayedDestroys, targetGone);
    std::make_heap(_delayedDestroys.begin(), _delayedDestroys.end(), DueAfter<PendingDestroy>);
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
