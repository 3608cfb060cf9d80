/*
 * Makes the animation types known to the type registry by name. AnimatorState and
 * AnimatorTransition go in as plain records and Animator as a component whose states and
 * transitions fields hold lists of them; SetTrigger and ResetTrigger are the two methods
 * registered with it.
 */
#include "engine/anim/Register.h"

#include "engine/anim/Animator.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes() {
    auto& r = TypeRegistry::Instance();
    r.Record<AnimatorState>("AnimatorState")
        .CC_FIELD(AnimatorState, name)
        .CC_FIELD(AnimatorState, clip)
        .CC_FIELD(AnimatorState, loop)
        .CC_FIELD(AnimatorState, speed);
    r.Record<AnimatorTransition>("AnimatorTransition")
        .CC_FIELD(AnimatorTransition, trigger)
        .CC_FIELD(AnimatorTransition, state);
    r.Component<Animator, MonoBehaviour>("Animator")
        .CC_FIELD(Animator, model)
        .CC_FIELD(Animator, states)
        .CC_FIELD(Animator, transitions)
        .CC_FIELD(Animator, entryState)
        .CC_FIELD(Animator, crossFade)
        .CC_FIELD(Animator, speed)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger);
}

} // namespace engine
