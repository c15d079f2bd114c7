#pragma once

#include "base/Vec3.h"
#include "engine/Component.h"
#include "engine/widgets/AnimatorState.h"
#include "engine/widgets/AnimatorStateInfo.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Plays named states on one layer (layer 0). Playing a state restarts its clip at once (the
// state reported right after Play is the new one at normalized time 0); time advances in the
// animator's per-frame step by the scaled frame time × speed. States are scene data: add them
// while building the object.
//
// Like an animator that writes default values, it remembers the rest pose of its object (the
// local scale and the CanvasGroup alpha) when created and puts it back whenever it is disabled,
// so an object that was faded out is whole again the next time it is switched on. When enabled
// it enters defaultState (if named) from the start; otherwise it has no current state until
// something is played.
class Animator : public Component {
public:
    std::string defaultState;

    // A stable 32-bit FNV-1a hash of the name; the identifier of states.
    static constexpr int StringToHash(std::string_view name) {
        uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    void AddState(AnimatorState state);
    bool HasState(int stateNameHash) const;
    bool HasState(std::string_view name) const { return HasState(StringToHash(name)); }

    // Without a normalized time: starts the state from 0 unless it is already the current
    // state, which goes on. With one: jumps to that time. An unknown state logs a warning and
    // changes nothing.
    void Play(std::string_view stateName,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateNameHash, float normalizedTime = -std::numeric_limits<float>::infinity());

    // Only layer 0 exists; any other layer is out of range.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;

    float Speed() const { return _speed; }
    void SetSpeed(float value) { _speed = value; }

    // Whether the current state is a clip that has not reached its end yet.
    bool IsPlaying() const;

protected:
    // When created: remembers the rest pose.
    void Awake() override;
    // Each time enabled: puts the rest pose back and enters the default state.
    void OnEnable() override;
    // Each time disabled: puts the rest pose back.
    void OnDisable() override;
    // Every frame: advances the current state and poses the object.
    void Update() override;

private:
    const AnimatorState* Find(int hash) const;
    void RestorePose();
    void SampleCurrent();

    std::vector<AnimatorState> _states;
    int _current = -1;
    float _time = 0;
    float _speed = 1;
    Vec3 _restScale{1, 1, 1};
    float _restAlpha = 1;
    bool _hadCanvasGroup = false;
};
