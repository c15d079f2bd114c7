#include "game/routines/Tutorial.h"

#include "engine/Exceptions.h"

void Tutorial::Complete() {
    Completed.Raise(*this);
}

void Tutorial::Fail() {
    Failed.Raise(*this);
}

Routine Tutorial::AsExecuteEnumerator() {
    auto self = weak_from_this().lock();
    if (!self)
        throw InvalidOperationException(
            "A tutorial runs as a routine only while a shared_ptr holds it");
    return ExecuteUntilCompleted(std::move(self));
}

Routine Tutorial::ExecuteUntilCompleted(std::shared_ptr<Tutorial> tutorial) {
    // The handler holds the flag alone, not the tutorial: it stays subscribed after the routine
    // and must not keep its own tutorial alive.
    auto completed = std::make_shared<bool>(false);
    auto failed = std::make_shared<bool>(false);
    tutorial->Completed.Subscribe([completed](Tutorial&) { *completed = true; });
    tutorial->Failed.Subscribe([failed](Tutorial&) { *failed = true; });
    tutorial->Execute();
    // A named awaiter: g++ 12 destroys a lambda temporary inside a co_await operand twice.
    WaitUntil untilEnded{[completed, failed] { return *completed || *failed; }};
    co_await untilEnded;
    if (*failed && !*completed)
        throw RoutineFailure{};
}
