/*
 * Runs the cannon in stages: a delayed lookup finds the joystick, SetRotation swings the hook to a
 * target, and Update then steers it by hand. Update waits for canDetect, which the aiming tween
 * sets on completion. Both delayed callbacks hold a Ref to the component and give up if it is gone
 * by then.
 */
#include "vehicles/fire/FireBrigaeController.h"

#include "game/levels/LevelManager.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/dashboard/Tirrel_UIJoystick.h"

#include "core/singletons/MissingManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

using namespace engine;
using Quellin::Core::Singletons::LiveManager;

namespace {
/// An Euler angle read as 0..360, taken into -180..180.
float Signed(float degrees) {
    // Lets the limits work across zero: 350 becomes -10, which lies within -15..15, while a raw
    // 350 would be clamped to 15.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}
} // namespace

void FireBrigaeController::Start() {
    Ref<FireBrigaeController> self(this);
    Tween::DelayedCall(1.0f, [self] {
        if (!self) return;
        GameObject* canvas = GameObject::Find("Canvas");
        // The joystick is found by position, so it must sit on the Canvas's second child; while
        // joystick is null, Update does nothing.
        if (canvas && canvas->transform()->childCount() > 1)
            self->joystick =
                canvas->transform()->GetChild(1)->gameObject()->GetComponent<Tirrel_UIJoystick>();
    }).SetTarget(gameObject());
}

void FireBrigaeController::ChangeControls(bool tow) {
    if (auto* car = gameObject()->GetComponent<CorvaneCarController>()) car->applyBrakes = tow;
    if (auto* manager = LiveManager(LevelManager::Instance(), *this))
        manager->SetController(tow ? Controller::Joystick : Controller::Steering);
}

void FireBrigaeController::SetRotation(Transform* target) {
    if (!hook || !target) return;
    Ref<FireBrigaeController> self(this);
    Tween::DynamicLookAt(hook->transform(), target, kAimTime).SetEase(Ease::Linear).OnComplete([self] {
        if (!self) return;
        if (self->waterParticle) {
            self->waterParticle->Play();
            // The jet's rush, when the jet carries a sound.
            if (auto* sound = self->waterParticle->gameObject()->GetComponent<AudioSource>()) sound->Play();
        }
        // Set even without a water jet, so aiming does not depend on the particles.
        self->canDetect = true;
    });
}

void FireBrigaeController::Update() {
    if (!canDetect || !hook || !joystick) return;
    Transform* cannon = hook->transform();
    Vector3 e = cannon->localEulerAngles();
    float dt = Time::deltaTime();
    // With inverse at 1 and the default speed of 50, full input pitches by 25 degrees per second.
    float pitch = Signed(e.x) + dt * (joystick->inputVertical() * hookRotateSpeed * 0.5f) * inverse;
    float yaw = Signed(e.y) + joystick->inputHorizontal() * hookRotateSpeed * dt;
    cannon->SetLocalEulerAngles({Mathf::Clamp(pitch, minXRotation, maxXRotation),
                                 Mathf::Clamp(yaw, minYRotation, maxYRotation), 0.0f});
}
