#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/widgets/Animator.h"
#include "game/ui/IShowHideable.h"
#include "game/ui/ShowState.h"

#include <vector>

// The base of every panel and dialog. A shown panel's object is active, a hidden panel's is
// inactive, and dependObjects follow that activity. Animated transitions play the animator's
// "Show" and "Hide" states; a LateCall watcher completes them once layer 0 reports the state at
// a normalized time of at least COMPLETE_AT. Without an animator every transition is immediate.
//
// Misuse throws InvalidOperationException: Show on a panel whose object is active (whatever
// its state), Hide on one whose object is inactive. Nothing changes, the completion never
// runs, and the rest of the calling handler does not run.
class ShowHidable : public Component, public IShowHideable {
public:
    static constexpr int SHOW_HASH = Animator::StringToHash("Show");
    static constexpr int HIDE_HASH = Animator::StringToHash("Hide");
    static constexpr float COMPLETE_AT = 0.99f;

    ShowStateChangedEvent& ShowStateChanged() override { return _showStateChanged; }
    // The panel object's own active flag (not its parents').
    bool Showing() const override;
    ShowState CurrentShowState() const override { return _currentShowState; }

    // Hide → ShowAnimation (object switched on) → Show, then OnShowCompleted, then completed:
    // inside the call without animation, in the watcher otherwise.
    void Show(bool animate, Action completed) override;
    // Show/ShowAnimation → HideAnimation (object stays on) → Hide (object switched off), then
    // OnHideCompleted, then completed: inside the call without animation, in the watcher
    // otherwise.
    void Hide(bool animate, Action completed) override;
    // Hide(true, none); bound to close buttons.
    void Exit();

    Handle<Animator> anim;
    std::vector<Handle<GameObject>> dependObjects;

protected:
    // When a show transition has completed, before its completion callback. Empty here.
    virtual void OnShowCompleted() {}
    // When a hide transition has completed (the object is already off), before its
    // completion callback. Empty here.
    virtual void OnHideCompleted() {}
    // Each time the panel object becomes active: switches the live depend objects on, in order.
    void OnEnable() override;
    // Each time it becomes inactive: switches the live depend objects off, in order.
    void OnDisable() override;

private:
    using Completion = void (ShowHidable::*)(const Action&);

    void SetShowing(bool value);
    void SetCurrentShowState(ShowState value);
    void CompleteShow(const Action& completed);
    void CompleteHide(const Action& completed);
    // Plays the animator state and has a watcher on the panel object run `complete` once
    // layer 0 reports that state at COMPLETE_AT or later.
    void PlayAndWatch(int stateHash, Completion complete, Action completed);
    bool AnimatorIn(int stateHash) const;

    ShowStateChangedEvent _showStateChanged;
    ShowState _currentShowState = ShowState::Hide;
};
