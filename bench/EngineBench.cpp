#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/coroutines/Routine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
class Counter : public Component {
public:
    int frames = 0;

protected:
    void Update() override { ++frames; }
};

class Host : public Component {};

// What a frame's walk cannot beat: a virtual call on each of N objects of one type in a list.
struct Plain {
    virtual ~Plain() = default;
    virtual void Step() { ++frames; }
    int frames = 0;
};
struct PlainCounter : Plain {
    void Step() override { frames += 2; }
};

Routine Empty() {
    co_return;
}

Routine TwoStepRoutine(int* finished) {
    co_await NextFrame{};
    ++*finished;
}

// One frame of a world with N objects each carrying a per-frame component; the figure per
// component is the reported time divided by N.
void BM_EmptyFrameWithComponents(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        world.CreateObject("Object").AddComponent<Counter>();
    world.RunFrame(1.0f / 60);
    for (auto _ : state)
        world.RunFrame(1.0f / 60);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyFrameWithComponents)->Arg(1000);

void BM_ReferenceVirtualCallPerObject(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Plain>> objects;
    for (int i = 0; i < count; ++i)
        objects.push_back(std::make_unique<PlainCounter>());
    for (auto _ : state)
        for (auto& object : objects)
            object->Step();
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReferenceVirtualCallPerObject)->Arg(1000);

// Starting N routines that each wait one frame, and the frame that finishes them all.
void BM_StartAndFinishRoutines(benchmark::State& state) {
    World world;
    auto host = world.CreateObject("Host").AddComponent<Host>();
    const int count = static_cast<int>(state.range(0));
    int finished = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            host->StartRoutine(TwoStepRoutine(&finished));
        world.RunFrame(1.0f / 60);
    }
    benchmark::DoNotOptimize(finished);
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartAndFinishRoutines)->Arg(1000);

// A bare coroutine made, run to its end and freed: what a routine costs without the engine.
void BM_ReferenceBareCoroutine(benchmark::State& state) {
    for (auto _ : state) {
        Routine routine = Empty();
        routine.RawHandle().resume();
        benchmark::DoNotOptimize(routine.Done());
    }
}
BENCHMARK(BM_ReferenceBareCoroutine);
} // namespace
