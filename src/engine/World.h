#pragma once

#include "engine/Backend.h"
#include "engine/ComponentType.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/coroutines/RoutineScheduler.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Everything that lives in one run of the app: the scene objects, the routines, game time,
// the registered scenes and the backend. Exactly one world is current at a time; game code
// reaches it through the class-wide facades (Time, SceneManager, ...). Tests make their own.
class World {
public:
    explicit World(Backend* backend = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // One frame, in this order:
    //   1. backend input
    //   2. fixed steps that have come due
    //   3. start hooks of components enabled since the last frame
    //   4. per-frame step of every enabled component, in creation order
    //   5. routine steps
    //   6. GUI pass
    //   7. draw
    //   8. end-of-frame waits of routines
    //   9. end-of-frame and due delayed destructions, then freeing of destroyed objects
    //  10. a requested scene load (the backend first fits the logical screen to what it shows)
    //  11. the end-of-frame step set with SetFrameEndStep (the runtime's: the store commits
    //      the frame's writes as one transaction)
    //  12. Input::EndFrame: the pointer's and keys' this-frame flags are cleared
    void RunFrame(float deltaTime);
    // Runs last in every frame; none by default.
    void SetFrameEndStep(std::function<void()> step) { _frameEndStep = std::move(step); }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // The live scene roots in the order they became roots.
    std::vector<GameObject*> Roots() const;
    // The first live object with this name, searched from the roots depth-first.
    Handle<GameObject> Find(const std::string& name) const;

    // Stops and detaches at once (hooks run now); the memory is freed at the end of the frame,
    // so a caller still inside a hook or a routine step of the destroyed object is safe.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    // At the end of this frame, or once `delaySeconds` of game time have passed.
    void Destroy(GameObject& object, float delaySeconds = 0);
    void Destroy(Component& component, float delaySeconds = 0);

    // Objects and components made between Begin and End get their creation and enable hooks
    // at End, in the order they were added, once the whole build has been configured.
    void BeginBuild();
    void EndBuild();
    bool Building() const { return _buildDepth > 0; }
    // Runs `configure` inside the build already open, so the objects it makes get their hooks
    // with the rest of that build; otherwise inside a build of its own, whose hooks run when
    // `configure` returns or throws.
    void WithinBuild(const std::function<void()>& configure);

    void RegisterScene(const std::string& name, std::function<void()> builder);
    bool HasScene(const std::string& name) const;
    // Takes effect at the end of the frame; an unknown name logs an error and loads nothing.
    void LoadScene(const std::string& name);
    // Boots the first scene outside the frame loop.
    void LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return _activeScene; }
    // How many scene loads have taken effect in this world; a scene's builder already sees its
    // own load counted.
    int64_t SceneLoadCount() const { return _sceneLoads; }

    RoutineScheduler& Routines() { return _routines; }
    Backend& GetBackend() { return *_backend; }
    void SetBackend(Backend* backend);

    float DeltaTime() const { return _inFixedStep ? FIXED_STEP_LENGTH : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double TimeSinceStart() const { return _time; }
    int64_t FrameCount() const { return _frame; }
    // True from the start of RunFrame to its end: answers worked out once per frame are only
    // reused inside it.
    bool InFrame() const { return _inFrame; }
    // Unique to this world within the process: a per-frame memo keyed by it cannot take a later
    // world made at the same address, at the same frame count, for this one.
    uint64_t Serial() const { return _serial; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int value) { _targetFrameRate = value; }

    // Every live component in creation order (dead entries are skipped by readers and removed
    // at the end of the frame).
    const std::vector<Component*>& AllComponents() const { return _components; }
    // Live components of type T in creation order; the first query of a type builds an index
    // that creation and destruction keep up to date, so later queries cast nothing.
    template <class T> std::vector<T*> ComponentsOfType(bool activeOnly = true) const;
    template <class T> T* FirstOfType(bool activeOnly = true) const;
    template <class T> T* LastOfType(bool activeOnly = true) const;
    template <class T> const std::vector<Component*>& IndexOf() const;

    // Game time of one fixed step, the only place it is set (Time::FixedDeltaTime reads it).
    static constexpr float FIXED_STEP_LENGTH = 0.02f;
    // Destroyed components whose memory is freed together, at the end of a frame.
    static constexpr size_t FREE_BATCH = 256;

private:
    friend class GameObject;
    friend class Component;

    // The components a per-frame hook is called on, in creation order: only those whose hook
    // is live (enabled, awake, not the empty base version). Joining is immediate, leaving takes
    // effect at the end of the frame, so no walk sees its list shrink.
    struct HookWalk {
        explicit HookWalk(FrameHook walkHook) : hook(static_cast<uint8_t>(walkHook)) {}
        uint8_t hook;
        std::vector<Component*> members;
        // Joined while the walk runs: merged in when it ends. Those after the component being
        // stepped are also stepped in this walk, in creation order (`due`, from `dueNext` on).
        std::vector<Component*> joined;
        std::vector<Component*> due;
        size_t dueNext = 0;
        // Some of `due` are still to be stepped: the one test a walk makes per entry for them.
        bool hasDue = false;
        // The component being stepped (or last stepped); null between walks.
        Component* current = nullptr;
        bool walking = false;
        bool hasLeavers = false;
    };
    struct TypeIndex {
        bool (*matches)(Component*) = nullptr;
        std::vector<Component*> members;
    };
    // Per concrete type: the hooks it was seen to leave as the base versions, and the type
    // indices it belongs to.
    struct TypeRecord {
        uint8_t hookless = 0;
        bool indicesKnown = false;
        std::vector<TypeIndex*> indices;
    };

    void RegisterComponent(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    // Out of line, so that enabling and disabling a started component of a type without these
    // hooks makes no room for the error boundary.
    void CallAwake(Component& component);
    void CallEnableHook(Component& component);
    void CallDisableHook(Component& component);
    // Works out which hooks of the component the walks call now, and joins or leaves them.
    // The test is inline (enables, disables and tear-downs all ask it); joining and leaving a
    // walk is not.
    void RefreshHooks(Component& component) {
        constexpr uint8_t ALL_HOOKS = static_cast<uint8_t>(FrameHook::Update) |
                                      static_cast<uint8_t>(FrameHook::FixedUpdate) |
                                      static_cast<uint8_t>(FrameHook::Gui);
        // The per-frame and fixed steps begin once the start hook has run.
        const uint8_t steps = component._started ? ALL_HOOKS : static_cast<uint8_t>(FrameHook::Gui);
        uint8_t live = 0;
        if (component.IsAlive() && component._enableCalled)
            live = steps & static_cast<uint8_t>(~component._sleepingHooks) &
                   static_cast<uint8_t>(~component._hooklessHooks);
        const uint8_t left = component._liveHooks & static_cast<uint8_t>(~live);
        const uint8_t joins = live & static_cast<uint8_t>(~component._inWalks);
        component._liveHooks = live;
        if (left | joins)
            MoveBetweenWalks(component, left, joins);
    }
    void MoveBetweenWalks(Component& component, uint8_t left, uint8_t joins);
    void Join(HookWalk& walk, Component& component);
    template <FrameHook HOOK> void Walk(HookWalk& walk);
    template <FrameHook HOOK> void StepDue(HookWalk& walk, uint64_t before);
    // Calls the hook inside the error boundary; a base version found there leaves the walk.
    template <FrameHook HOOK> void Step(Component& component);
    void EndWalk(HookWalk& walk);
    void CompactWalk(HookWalk& walk);
    void NoteHookless(Component& component, FrameHook hook);
    void TearDown(GameObject& object);
    void TearDown(Component& component);
    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> TakeOwnership(GameObject& object);
    void RunDestructions();
    void FreeDestroyed(bool force = false);
    void PerformSceneLoad(const std::string& name);
    template <class F> void Guard(F&& hook);

    struct PendingDestroy {
        Handle<GameObject> object;
        Handle<Component> component;
        double dueTime = 0;
        // Requests come due in the order they were made.
        uint64_t order = 0;
    };
    void RequestDestroy(PendingDestroy request, float delaySeconds);

    Backend* _backend = nullptr;
    std::function<void()> _frameEndStep;
    std::unique_ptr<Backend> _ownBackend;
    World* _previous = nullptr;

    // Roots in the order they became roots; a root that leaves empties its slot (each root
    // knows its slot), and the holes are closed once they are half the list.
    std::vector<std::unique_ptr<GameObject>> _roots;
    size_t _rootHoles = 0;
    std::vector<Component*> _components;
    uint64_t _nextSequence = 0;
    HookWalk _updateWalk{FrameHook::Update};
    HookWalk _fixedWalk{FrameHook::FixedUpdate};
    HookWalk _guiWalk{FrameHook::Gui};
    // Indexed by ComponentType::Id of the concrete type.
    mutable std::vector<TypeRecord> _types;
    std::vector<Component*> _startQueue;
    std::vector<Component*> _startWalk;
    size_t _deadSinceFree = 0;
    // The components of each open build, innermost last; the lists of closed builds keep their
    // memory for the next ones (templates are cloned every frame).
    std::vector<std::vector<Component*>> _buildStack;
    size_t _buildDepth = 0;
    // A deque: nested builds add lists while the outer list is in use.
    std::deque<std::vector<Component*>> _builtScratch;
    size_t _builtDepth = 0;
    // The copies that tear-downs walk, as stacks: each level walks its own range at the end.
    std::vector<Component*> _doomedComponents;
    std::vector<GameObject*> _doomedChildren;
    // The same for the walks that carry an activation change down the hierarchy.
    std::vector<Component*> _activationComponents;
    std::vector<GameObject*> _activationChildren;
    // End-of-frame requests in the order they were made, and delayed ones as a heap with the
    // earliest due on top: a frame looks at the delayed requests only when one is due.
    std::vector<PendingDestroy> _endOfFrameDestroys;
    std::vector<PendingDestroy> _delayedDestroys;
    std::vector<PendingDestroy> _dueDestroys;
    uint64_t _destroyRequests = 0;
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    bool _componentsDirty = false;

    // Indexed by ComponentType::Id of the queried type: a query finds its index without
    // hashing. The indices stay in place (unique_ptr) while the list grows, since type records
    // point at them.
    mutable std::vector<std::unique_ptr<TypeIndex>> _typeIndex;

    std::map<std::string, std::function<void()>> _scenes;
    std::string _activeScene;
    int64_t _sceneLoads = 0;
    std::optional<std::string> _requestedScene;

    RoutineScheduler _routines;

    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    double _time = 0;
    double _fixedAccumulator = 0;
    int64_t _frame = 0;
    uint64_t _serial = 0;
    float _timeScale = 1;
    int _targetFrameRate = 60;
    bool _inFixedStep = false;
    bool _inFrame = false;
};

template <class T> const std::vector<Component*>& World::IndexOf() const {
    const size_t slot = ComponentType::Id<T>();
    if (slot < _typeIndex.size() && _typeIndex[slot])
        return _typeIndex[slot]->members;
    if (slot >= _typeIndex.size())
        _typeIndex.resize(slot + 1);
    _typeIndex[slot] = std::make_unique<TypeIndex>();
    TypeIndex& index = *_typeIndex[slot];
    for (TypeRecord& record : _types)
        record.indicesKnown = false;
    index.matches = [](Component* component) { return component->As<T>() != nullptr; };
    for (Component* component : _components)
        if (component->IsAlive() && index.matches(component))
            index.members.push_back(component);
    return index.members;
}

template <class T> std::vector<T*> World::ComponentsOfType(bool activeOnly) const {
    std::vector<T*> out;
    for (Component* component : IndexOf<T>())
        if (component->IsAlive() && (!activeOnly || component->IsActiveAndEnabled()))
            out.push_back(static_cast<T*>(component));
    return out;
}

template <class T> T* World::FirstOfType(bool activeOnly) const {
    for (Component* component : IndexOf<T>())
        if (component->IsAlive() && (!activeOnly || component->IsActiveAndEnabled()))
            return static_cast<T*>(component);
    return nullptr;
}

template <class T> T* World::LastOfType(bool activeOnly) const {
    const auto& members = IndexOf<T>();
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if ((*it)->IsAlive() && (!activeOnly || (*it)->IsActiveAndEnabled()))
            return static_cast<T*>(*it);
    return nullptr;
}
