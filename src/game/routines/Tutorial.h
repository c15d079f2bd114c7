#pragma once

#include "engine/Event.h"
#include "engine/coroutines/Routine.h"

#include <memory>

// One step of a tutorial: executed, and complete once it calls Complete. Hold tutorials in a
// shared_ptr when they are to run as routines: the routine keeps its step alive.
class Tutorial : public std::enable_shared_from_this<Tutorial> {
public:
    virtual ~Tutorial() = default;

    Event<Tutorial&> Completed;
    // Raised by Fail: the step cannot complete (a composite whose step failed).
    Event<Tutorial&> Failed;

    // Starts the step; the step must eventually call Complete.
    virtual void Execute() = 0;
    // Raises Completed with this tutorial.
    void Complete();
    // Raises Failed with this tutorial.
    void Fail();
    // A routine that executes the step in its first step and ends in the first step (that one
    // included) after the step has completed. A step that fails (its Execute throws, or it
    // raises Failed) ends the routine failed (Routine::Failed). Each call subscribes one more
    // handler to Completed and to Failed, which stay subscribed. A tutorial not held by a
    // shared_ptr is rejected with an invalid-operation error.
    Routine AsExecuteEnumerator();

protected:
    Tutorial() = default;

private:
    // The routine behind AsExecuteEnumerator: executes in its first step, then tests the
    // completion at once and once a frame.
    static Routine ExecuteUntilCompleted(std::shared_ptr<Tutorial> tutorial);
};
