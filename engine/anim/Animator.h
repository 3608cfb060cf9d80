// Animator: a small state machine that plays a model's animation clips on the objects the
// model's nodes were copied into. Each state plays one clip (looping or held at its end);
// named triggers move to a state from wherever the machine is, with a short cross-fade. The
// clips' channels are bound by node name to the transforms under the animator's object, so a
// figure whose skinned mesh follows those bones (SkinnedMeshRenderer) moves its limbs.
//
//   anim->SetTrigger("Walk");   // next update: cross-fade into the state the trigger names
//
// Runs on scaled game time in Update; a paused game clock holds the pose.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/render/Model.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One state of the machine: a clip of the animator's model.
struct AnimatorState {
    std::string name;
    /// Name of the model's clip this state plays.
    std::string clip;
    bool loop = true;
    /// Playback rate (1 = the clip's own speed).
    float speed = 1.0f;
};

/// A trigger that leads to a state from any state.
struct AnimatorTransition {
    std::string trigger;
    std::string state;
};

class Animator : public MonoBehaviour {
public:
    /// The model whose clips play ("Models/Passenger").
    std::shared_ptr<Model> model;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// The state played from the start; the first state when empty.
    std::string entryState;
    /// Seconds a trigger's change of state blends over.
    float crossFade = 0.2f;
    /// Global rate of the machine.
    float speed = 1.0f;

    /// Sets a trigger; the next update takes the transition it names and clears it. A
    /// trigger that no transition names stays set (and logs one warning).
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    /// Jumps to a state now, without a blend. False (nothing changes) for an unknown state.
    bool Play(const std::string& state);
    /// The state playing ("" before the first update without states).
    const std::string& currentState() const { return _current; }
    /// Seconds into the current state's clip (scaled by the state's speed).
    float stateTime() const { return _time; }
    /// True while a trigger is waiting to be taken.
    bool IsTriggerSet(const std::string& trigger) const;

    /// Advances the machine by dt seconds and poses the bound transforms (Update calls it
    /// with the frame's game-time delta).
    void Advance(float dt);

protected:
    void Awake() override;
    void Update() override;

private:
    const AnimatorState* FindState(const std::string& name) const;
    void Bind();
    /// Samples a state at a time into poses (starting from the rest pose).
    void Sample(const AnimatorState& state, float time, std::vector<NodePose>& poses) const;

    std::string _current;
    float _time = 0.0f;
    std::string _previous;
    float _previousTime = 0.0f;
    float _blend = 1.0f; ///< 0..1 of the cross-fade from the previous state
    std::vector<std::string> _triggers;
    std::vector<std::string> _warned;
    /// Per model node: the transform it drives (null when absent under this object).
    std::vector<Ref<Transform>> _bones;
    std::vector<bool> _animated;
    std::vector<NodePose> _rest, _poseA, _poseB;
    bool _bound = false;
    const Model* _boundModel = nullptr;
};

} // namespace engine
