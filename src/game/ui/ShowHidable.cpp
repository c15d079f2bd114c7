/*
 * Moves a panel through its show and hide cycle and keeps its object's activity in step. Show and
 * Hide enter the animation state, then finish directly or through PlayAndWatch; both ways end in
 * CompleteShow or CompleteHide. SetCurrentShowState switches the object through SetShowing, and
 * the activity hooks pass the change on to the dependent objects.
 */
#include "game/ui/ShowHidable.h"

#include "engine/Exceptions.h"
#include "game/ui/LateCall.h"

bool ShowHidable::Showing() const {
    return Object().ActiveSelf();
}

void ShowHidable::Show(bool animate, Action completed) {
    if (Showing())
        throw InvalidOperationException("Show: the panel " + Object().Name() + " is already shown");
    // Switches the object on before the animation plays, so that the transition can be seen.
    SetCurrentShowState(ShowState::ShowAnimation);
    if (animate && anim) {
        PlayAndWatch(SHOW_HASH, &ShowHidable::CompleteShow, std::move(completed));
        return;
    }
    CompleteShow(completed);
}

void ShowHidable::Hide(bool animate, Action completed) {
    if (!Showing())
        throw InvalidOperationException("Hide: the panel " + Object().Name() +
                                        " is already hidden");
    // This state leaves the object active; only the final Hide state switches it off, after the
    // animation.
    SetCurrentShowState(ShowState::HideAnimation);
    if (animate && anim) {
        PlayAndWatch(HIDE_HASH, &ShowHidable::CompleteHide, std::move(completed));
        return;
    }
    CompleteHide(completed);
}

void ShowHidable::Exit() {
    Hide(true, nullptr);
}

void ShowHidable::OnEnable() {
    // Switching an object runs its hooks, which may edit this list: walk a copy.
    const auto objects = dependObjects;
    for (const auto& object : objects)
        if (object)
            object->SetActive(true);
}

void ShowHidable::OnDisable() {
    // Switching an object runs its hooks, which may edit this list: walk a copy.
    const auto objects = dependObjects;
    for (const auto& object : objects)
        if (object)
            object->SetActive(false);
}

void ShowHidable::SetShowing(bool value) {
    // Keeps the event to real changes. It is raised after the switch, so listeners already find
    // the new activity.
    if (Object().ActiveSelf() == value)
        return;
    Object().SetActive(value);
    _showStateChanged.Raise(*this, value);
}

void ShowHidable::SetCurrentShowState(ShowState value) {
    if (value == _currentShowState)
        return;
    // The object is switched before the state field is updated, so activity hooks and listeners
    // still read the previous state: on Hide to ShowAnimation they get true while CurrentShowState
    // is still Hide.
    if ((value == ShowState::ShowAnimation || value == ShowState::Show) && !Showing())
        SetShowing(true);
    else if (value == ShowState::Hide && Showing())
        SetShowing(false);
    _currentShowState = value;
}

void ShowHidable::PlayAndWatch(int stateHash, Completion complete, Action completed) {
    anim->Play(stateHash);
    Handle<LateCall> watcher = LateCall::Create(Handle<GameObject>(&Object()));
    // The watcher calls back in a later frame, so both callbacks test this handle before touching
    // the panel.
    Handle<ShowHidable> self(this);
    watcher->Call([self, stateHash] { return self && self->AnimatorIn(stateHash); },
                  [self, complete, completed] {
                      if (self)
                          (self.Get()->*complete)(completed);
                  });
}

void ShowHidable::CompleteShow(const Action& completed) {
    SetCurrentShowState(ShowState::Show);
    OnShowCompleted();
    if (completed)
        completed();
}

void ShowHidable::CompleteHide(const Action& completed) {
    // The state is final before the hook and the callback run, so a callback may call Show again
    // at once.
    SetCurrentShowState(ShowState::Hide);
    OnHideCompleted();
    if (completed)
        completed();
}

bool ShowHidable::AnimatorIn(int stateHash) const {
    if (!anim)
        return false;
    const AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
    // Comparing the hash keeps the progress of a different state from counting. With "Show"
    // playing, 0.98 is not finished and 0.99 is.
    return info.shortNameHash == stateHash && info.normalizedTime >= COMPLETE_AT;
}
