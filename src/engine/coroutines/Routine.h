#pragma once

#include "engine/coroutines/CoroutineCompat.h"
#include "engine/memory/SmallPool.h"

#include <cstddef>

#include <functional>
#include <memory>
#include <utility>

class RoutineTask;

// A frame-stepped routine: a coroutine that does not run until it is started on a component
// (Component::StartRoutine) or awaited from another routine as a nested routine. Starting runs
// its first step inside the starting call. Inside a routine:
//   co_await NextFrame{};            resume in the next frame's routine phase
//   co_await WaitSeconds{s};         resume in the first frame after s seconds of game time
//   co_await EndOfFrame{};           resume after this frame has been drawn
//   co_await std::move(nested);      run a nested routine; resume in the step in which it ends
//   co_await WaitUntil{condition};   resume in the first step in which condition() holds
//   co_await WaitFor{waitObject};    resume once waitObject->KeepWaiting() is false
// Builders take their arguments by value: the routine outlives the call that built it.
class Routine {
public:
    struct promise_type;
    using HandleType = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(HandleType self) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Routine frames are made for every tween and effect: their memory comes from the pool.
        static void* operator new(std::size_t size) { return SmallPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            SmallPool::Free(frame, size);
        }

        RoutineTask* task = nullptr;
        coro::coroutine_handle<> continuation;
        bool failed = false;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    // Ended by a failure: an error escaped one of its steps (logged then), or it handed on
    // the failure of a routine it ran (RoutineFailure). A routine awaiting a failed one still
    // resumes; compositions ask this to end without their completion.
    bool Failed() const { return Done() && _handle && _handle.promise().failed; }
    HandleType RawHandle() const { return _handle; }

    struct NestedAwaiter {
        HandleType inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        void await_suspend(HandleType outer) noexcept;
        void await_resume() const noexcept {}
    };
    // The awaiting routine keeps the nested frame alive (it lives in the awaiting frame).
    NestedAwaiter operator co_await() const& noexcept { return {_handle}; }

private:
    explicit Routine(HandleType handle) : _handle(handle) {}
    HandleType _handle;
};

// Thrown inside a routine to end it as failed without another log line: for a composition
// handing on the failure of a routine it ran, which was logged when it happened.
struct RoutineFailure {};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType self) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType self) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType self) const noexcept;
    void await_resume() const noexcept {}
};

// The waits that own state have constructors: g++ 12 destroys a brace-initialised aggregate
// temporary twice when it appears in a co_await expression, which would free that state twice.
struct WaitUntil {
    WaitUntil() = default;
    explicit WaitUntil(std::function<bool()> until) : condition(std::move(until)) {}

    std::function<bool()> condition;
    bool await_ready() const;
    void await_suspend(Routine::HandleType self) const noexcept;
    void await_resume() const noexcept {}
};

// A wait object polled once per frame, for waits whose state lives outside the routine.
class IWaitObject {
public:
    virtual ~IWaitObject() = default;
    virtual bool KeepWaiting() = 0;
};

struct WaitFor {
    WaitFor() = default;
    explicit WaitFor(std::shared_ptr<IWaitObject> object) : waitObject(std::move(object)) {}

    std::shared_ptr<IWaitObject> waitObject;
    bool await_ready() const;
    void await_suspend(Routine::HandleType self) const noexcept;
    void await_resume() const noexcept {}
};
