/*
 * Plays one named state at a time by handing its sample function a normalized time. Play picks the
 * state and its start, Update advances the time by the frame's delta and the speed, and both end
 * in SampleCurrent, which applies the pose. _current indexes _states, with -1 for no state, and
 * _time is in the same unit as a state's length. Awake has to run before the first OnEnable,
 * because enabling and disabling put back the scale and alpha it saved.
 */
#include "engine/widgets/Animator.h"

#include "engine/Exceptions.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/widgets/CanvasGroup.h"

#include <cmath>
#include <string>

// A state of the same name is replaced in its slot, so _current keeps pointing at the right entry.
void Animator::AddState(AnimatorState state) {
    for (auto& existing : _states) {
        if (existing.name == state.name) {
            existing = std::move(state);
            return;
        }
    }
    _states.push_back(std::move(state));
}

bool Animator::HasState(int stateNameHash) const {
    return Find(stateNameHash) != nullptr;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!HasState(stateName)) {
        Log::Warning("[ui] Animator on " + Object().Name() + " has no state " +
                     std::string(stateName));
        return;
    }
    Play(StringToHash(stateName), normalizedTime);
}

void Animator::Play(int stateNameHash, float normalizedTime) {
    int index = -1;
    for (size_t i = 0; i < _states.size(); ++i)
        if (StringToHash(_states[i].name) == stateNameHash)
            index = static_cast<int>(i);
    if (index < 0) {
        Log::Warning("[ui] Animator on " + Object().Name() + " has no state with id " +
                     std::to_string(stateNameHash));
        return;
    }
    // Negative infinity means "carry on if this state is already current"; for another state it
    // starts at 0. Finite values are fractions of the length: 0.5 of a length of 2 sets _time to
    // 1.
    const bool keepGoing = std::isinf(normalizedTime) && normalizedTime < 0 && index == _current;
    if (!keepGoing) {
        _current = index;
        const float start = std::isinf(normalizedTime) ? 0.0f : normalizedTime;
        _time = start * _states[static_cast<size_t>(index)].length;
    }
    // Applies the pose at once instead of leaving the old one until the next Update.
    SampleCurrent();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex != 0)
        throw ArgumentOutOfRangeException("The animator has only layer 0");
    AnimatorStateInfo info;
    if (_current < 0)
        return info;
    const AnimatorState& state = _states[static_cast<size_t>(_current)];
    info.shortNameHash = StringToHash(state.name);
    info.length = state.length;
    info.loop = state.loop;
    // Not wrapped for loops: time 5 in a length of 2 reports 2.5. A length of 0 reports 1, which
    // avoids the division.
    info.normalizedTime = state.length > 0 ? _time / state.length : 1.0f;
    return info;
}

bool Animator::IsPlaying() const {
    if (_current < 0)
        return false;
    const AnimatorState& state = _states[static_cast<size_t>(_current)];
    return state.loop || (state.length > 0 && _time < state.length && _speed != 0);
}

void Animator::Awake() {
    _restScale = Object().LocalScale();
    if (auto group = GetComponent<CanvasGroup>()) {
        _hadCanvasGroup = true;
        _restAlpha = group->alpha;
    }
}

void Animator::OnEnable() {
    // Rest values go back first, so whatever the default state leaves untouched starts from them.
    RestorePose();
    _current = -1;
    _time = 0;
    if (!defaultState.empty())
        Play(defaultState, 0);
}

void Animator::OnDisable() {
    RestorePose();
}

void Animator::Update() {
    if (_current < 0)
        return;
    _time += Time::DeltaTime() * _speed;
    // With a negative speed the time stops at the start of the state.
    if (_time < 0)
        _time = 0;
    SampleCurrent();
}

const AnimatorState* Animator::Find(int hash) const {
    for (const auto& state : _states)
        if (StringToHash(state.name) == hash)
            return &state;
    return nullptr;
}

void Animator::RestorePose() {
    Object().SetLocalScale(_restScale);
    // A group that was absent in Awake has no saved alpha, so it returns to fully opaque.
    if (auto group = GetComponent<CanvasGroup>())
        group->alpha = _hadCanvasGroup ? _restAlpha : 1.0f;
}

void Animator::SampleCurrent() {
    if (_current < 0)
        return;
    const AnimatorState& state = _states[static_cast<size_t>(_current)];
    if (!state.sample)
        return;
    float t = state.length > 0 ? _time / state.length : 1.0f;
    // Keeps only the fraction, so 2.5 loops samples at 0.5.
    if (state.loop)
        t -= std::floor(t);
    state.sample(Object(), t);
}
