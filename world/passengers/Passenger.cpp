/*
 * Walks a figure to a point with a position tween. The parameterless ReachTarget waits, turns the
 * figure and calls the other overload, whose tween ends in Arrive. The callbacks hold a Ref and
 * test it first, because the passenger may be gone by the time they run.
 */
#include "world/passengers/Passenger.h"

#include "game/events/EventsManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"

using namespace engine;

void Passenger::ReachTarget(Transform* walkTo) {
    // Returns before anything is changed, so a walk already under way carries on.
    if (!walkTo) {
        Debug::LogWarning("Passenger \"" + gameObject()->name() + "\" has nowhere to walk to");
        return;
    }
    if (anim) anim->SetTrigger("Walk");
    _walking = true;
    // A new walk replaces one under way.
    Tween::Kill(transform());
    // The duration is fixed, so the pace follows the distance: with a delay of 3, 6 units are
    // walked at 2 units per second and 12 at 4.
    Tween::Move(transform(), walkTo->position(), delay)
        .SetEase(Ease::Linear)
        .SetTarget(transform())
        .OnComplete([self = Ref<Passenger>(this)] {
            if (self) self->Arrive();
        });
}

void Passenger::ReachTarget() {
    Tween::DelayedCall(
        kStartDelay,
        [self = Ref<Passenger>(this)] {
            if (!self) return;
            if (self->target) self->transform()->LookAt(self->target->position(), Vector3::up());
            // A missing target is passed on as null, and the other overload logs the warning.
            self->ReachTarget(self->target.get());
        },
        true)
        .SetTarget(this);
}

void Passenger::Arrive() {
    _walking = false;
    if (anim) anim->SetTrigger("Idle");
    if (!taxiPassenger) return;
    if (particle) particle->Play();
    // The figure vanishes into the taxi.
    if (auto* body = GetComponentInChildren<SkinnedMeshRenderer>()) body->SetEnabled(false);
    EventsManager::RaiseOnLevelComplete();
}
