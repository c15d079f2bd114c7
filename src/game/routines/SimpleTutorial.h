#pragma once

#include "game/routines/Tutorial.h"

#include <functional>
#include <memory>
#include <vector>

// A tutorial step made of a callback: the callback receives the step's done action and calls it
// once the step is over. Create chains steps into one composite step.
class SimpleTutorial : public Tutorial {
public:
    using Done = std::function<void()>;
    using Action = std::function<void(Done done)>;
    using Tutorials = std::vector<std::shared_ptr<Tutorial>>;

    explicit SimpleTutorial(Action action);

    // Calls the action with a done action that completes this step. Without an action it fails
    // with an invalid-operation error. For a step held by a shared_ptr the done action lapses
    // once the step is gone; otherwise the step must outlive it.
    void Execute() override;

    // A step that runs `tutorials` one after another, each starting when the previous one has
    // completed and followed by a pause of timeDifference seconds when that is positive, then
    // completes. When a step fails the composite raises Failed instead and runs no later step. Each
    // execution runs on a runner object of its own that is destroyed right after the composite has
    // completed. The sequence is read at each execution, so changes made to it after Create are
    // run.
    static std::shared_ptr<SimpleTutorial> Create(std::shared_ptr<const Tutorials> tutorials,
                                                  float timeDifference);
    static std::shared_ptr<SimpleTutorial> Create(Tutorials tutorials, float timeDifference);

private:
    // One execution of a composite, on its runner: the steps in sequence; when one fails, the
    // composite fails.
    static Routine RunSteps(std::vector<Routine> steps, Done done, float timeDifference,
                            std::weak_ptr<Tutorial> composite);

    Action _action;
};
