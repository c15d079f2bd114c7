/*
 * Builds tutorial steps from callbacks and chains tutorials into one composite step. Executing a
 * composite turns its steps into routines that have not started, merges them into a sequence and
 * runs that on a new runner. Success reaches Completed through the done action, failure reaches
 * Failed through RunSteps.
 */
#include "game/routines/SimpleTutorial.h"

#include "engine/Exceptions.h"
#include "game/routines/SimpleRoutine.h"

SimpleTutorial::SimpleTutorial(Action action) : _action(std::move(action)) {}

void SimpleTutorial::Execute() {
    if (!_action)
        throw InvalidOperationException("");
    std::weak_ptr<Tutorial> owner = weak_from_this();
    // Expired here means no shared_ptr holds this step, so a weak pointer could never be locked
    // and the done action uses the plain pointer.
    if (owner.expired()) {
        _action([this] { Complete(); });
        return;
    }
    _action([owner] {
        if (auto self = owner.lock())
            self->Complete();
    });
}

std::shared_ptr<SimpleTutorial> SimpleTutorial::Create(std::shared_ptr<const Tutorials> tutorials,
                                                       float timeDifference) {
    if (!tutorials)
        throw ArgumentException("A composite tutorial needs a sequence of tutorials");
    auto composite = std::make_shared<SimpleTutorial>(nullptr);
    // Weak because the composite stores this action itself: a shared_ptr would form a cycle and
    // never free it.
    std::weak_ptr<Tutorial> owner = composite;
    composite->_action = [tutorials, timeDifference, owner](Done done) {
        std::vector<Routine> steps;
        steps.reserve(tutorials->size());
        for (const auto& tutorial : *tutorials) {
            if (!tutorial)
                throw ArgumentException("A composite tutorial holds an empty step");
            steps.push_back(tutorial->AsExecuteEnumerator());
        }
        // Created after the loop, so an empty step throws before any runner object exists.
        Handle<SimpleRoutine> runner = SimpleRoutine::Create(nullptr, true);
        runner->Routine(RunSteps(std::move(steps), std::move(done), timeDifference, owner),
                        nullptr);
    };
    return composite;
}

Routine SimpleTutorial::RunSteps(std::vector<Routine> steps, Done done, float timeDifference,
                                 std::weak_ptr<Tutorial> composite) {
    Routine sequence =
        SimpleRoutine::MergeSequence(std::move(steps), std::move(done), timeDifference);
    // Resumes even when the sequence fails, so this routine still ends normally and the runner's
    // finishing step destroys the runner.
    co_await sequence;
    // A failed step fails the composite: Completed is not raised, and a routine waiting on it
    // stops waiting.
    if (sequence.Failed())
        if (auto self = composite.lock())
            self->Fail();
}

std::shared_ptr<SimpleTutorial> SimpleTutorial::Create(Tutorials tutorials, float timeDifference) {
    return Create(std::make_shared<const Tutorials>(std::move(tutorials)), timeDifference);
}
