#include "vehicles/crane/CraneController.h"

#include "game/events/EventsManager.h"
#include "game/levels/LevelManager.h"
#include "game/onboarding/OnboardingManager.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/dashboard/DashButton.h"
#include "vehicles/dashboard/Tirrel_UIJoystick.h"
#include "vehicles/guidance/CarText.h"
#include "world/objectives/VehicleDropArea.h"
#include "world/objectives/WreckedVehicle.h"

#include "core/singletons/MissingManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/vcam/CameraBrain.h"

using namespace engine;
using Quellin::Core::Singletons::LiveManager;

namespace {

/// Heading the base turns to until the joystick is used: the arm over the truck's tail.
const Vector3 kRestEuler{0.0f, 180.0f, 0.0f};
/// Seconds of the aiming, jaw and reset tweens.
constexpr float kAimTime = 0.2f;
constexpr float kJawTurnTime = 0.3f;
constexpr float kResetTime = 0.5f;
/// Seconds of one step of the jaw's motions, and of the closing step.
constexpr float kStep = 0.3f;
constexpr float kCloseStep = 0.5f;
/// Seconds the grab waits after closing, and before the crane works again after a lift.
constexpr float kAfterClose = 1.0f;
constexpr float kAfterLift = 5.0f;
/// Seconds between a release and the level's outcome (real time).
constexpr float kOutcomeDelay = 1.0f;
/// The bars' uniform scale while they open around a carried vehicle.
constexpr float kBarsOpenScale = 2.19f;
/// The hook extenders' local x while they open to let a vehicle go.
constexpr float kHookOpenX = 0.44f;
/// The base counts as turned to its heading above this quaternion dot product.
constexpr float kHeadingReached = 0.999999f;
constexpr const char* kDriveOnText = "Reach the service station";

float DegreesFromUp(float h, float v) {
    return Mathf::Atan2(h, v) * Mathf::Rad2Deg;
}

void PlayExtend(Transform* t) {
    if (!t) return;
    for (TweenAnimation* a : t->gameObject()->GetComponents<TweenAnimation>())
        if (a->id == "Extend") a->Restart();
}

} // namespace

void CraneController::Start() {
    // The dashboard's controls come up with the level set-up; look for the joystick a moment
    // later, when they are there.
    Ref<CraneController> self(this);
    Tween::DelayedCall(1.0f, [self] {
        if (self) self->FindJoystick(1);
    }).SetTarget(gameObject());

    // The hook button shows only with the crane's controls, so it is looked for among the
    // hidden objects too.
    if (auto* dash = FindObjectOfType<DashButton>(true)) {
        if (auto* button = dash->gameObject()->GetComponent<Button>()) {
            hookButton = button;
            button->onClick.AddListener(this, &CraneController::OnVehicleDetect);
        }
    }
    if (craneArm) currentExtension = craneArm->localPosition().z;
    if (target) targetStartPos = target->localPosition();
    SetClamps();
    if (auto* brain = FindObjectOfType<CameraBrain>()) viewCamera = brain->OutputCamera();
    if (!viewCamera) viewCamera = Camera::main();
    rotationSpeed = kBaseTurnRate;
    expander = FindDeepChild(transform(), "Expander");
    if (expander) {
        expander->gameObject()->SetActive(true);
        expander->SetLocalPosition({0.0f, 0.0f, 3.0f});
    }
}

void CraneController::OnDestroy() {
    if (hookButton) hookButton->onClick.RemoveListener(this, &CraneController::OnVehicleDetect);
}

void CraneController::FindJoystick(int canvasChild) {
    joystick = nullptr;
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas || canvas->transform()->childCount() <= canvasChild) return;
    joystick = canvas->transform()->GetChild(canvasChild)->gameObject()->GetComponent<Tirrel_UIJoystick>();
}

void CraneController::SetClamps() {
    Vector3 p = targetTransform ? targetTransform->localPosition() : Vector3::zero();
    xLimits = {p.x - kAimHalfRange, p.x + kAimHalfRange};
    zLimits = {p.z - kAimHalfRange, p.z + kAimHalfRange};
}

void CraneController::SetPropertiesAtStart() {
    rotationSpeed = kBaseTurnRate;
}

Transform* CraneController::FindDeepChild(Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (Transform* child : parent->children())
        if (Transform* found = child->FindInHierarchy(name)) return found;
    return nullptr;
}

void CraneController::Update() {
    if (!joystick) return;
    if (!jawDrop && target) {
        horizontalInput = joystick->inputHorizontal();
        verticalInput = joystick->inputVertical();
        _movement = Vector3(horizontalInput * speed, 0.0f, verticalInput * speed) * Time::deltaTime();
        Vector3 p = target->localPosition() + _movement;
        _clampedX = Mathf::Clamp(p.x, xLimits.x, xLimits.y);
        _clampedZ = Mathf::Clamp(p.z, zLimits.x, zLimits.y);
        target->SetLocalPosition({_clampedX, p.y, _clampedZ});
    }
    Rotation(craneBase.get(), joystick->inputHorizontal(), joystick->inputVertical());
    Extend();
    DetectVehicle();
    RunMotorSound();
}

void CraneController::RunMotorSound() {
    // The base's motor hums while a finger works the arm.
    auto* motor = craneBase ? craneBase->gameObject()->GetComponent<AudioSource>() : nullptr;
    if (!motor) return;
    const bool working = joystick && joystick->isPressed();
    if (working && !motor->isPlaying())
        motor->Play();
    else if (!working && motor->isPlaying())
        motor->Stop();
}

void CraneController::Extend() {
    if (!craneArm || !target || !craneBase) return;
    // The arm reaches out only once the aiming point has left the middle of its square along
    // the axis being pushed, while the finger is on the joystick and the base faces the way.
    Vector3 aim = target->localPosition();
    bool alongZ = verticalInput != 0.0f &&
                  (aim.z > zLimits.y / kExtendThreshold || aim.z < zLimits.x / kExtendThreshold);
    bool alongX = horizontalInput != 0.0f &&
                  (aim.x > xLimits.y / kExtendThreshold || aim.x < xLimits.x / kExtendThreshold);
    bool facing = Quaternion::Dot(craneBase->rotation(), armtargetRotation) > kHeadingReached;
    if (!(alongZ || alongX) || !joystick->isPressed() || !facing) return;

    Vector3 arm = craneArm->localPosition();
    float reach = minExtension + (maxExtension - minExtension) * Mathf::Clamp01(joystick->Magnitude());
    craneArm->SetLocalPosition(
        Vector3::MoveTowards(arm, {arm.x, arm.y, reach}, Time::deltaTime() * rotationSpeed / 10.0f));
    if (expander) {
        // The sleeve stretches with the arm: 1 at rest, 18 at the arm's full reach.
        float g = craneArm->localPosition().z / maxExtension;
        float s = g < 0.0f ? 1.0f : 1.0f + kExpanderStretch * Mathf::Min(g, 1.0f);
        expander->SetLocalScale({1.0f, 1.0f, s});
    }
}

void CraneController::Rotation(Transform* t, float horizontal, float vertical) {
    if (!t || (horizontal == 0.0f && vertical == 0.0f)) return;
    // Up on the joystick points along the camera's view, right 90 degrees to its right.
    float cameraYaw = viewCamera ? viewCamera->transform()->eulerAngles().y : 0.0f;
    armtargetRotation = Quaternion::AngleAxis(DegreesFromUp(horizontal, vertical) + cameraYaw, Vector3::up());
    t->SetRotation(
        Quaternion::RotateTowards(t->rotation(), armtargetRotation, rotationSpeed * Time::deltaTime()));
}

void CraneController::SetSpotColor(bool found) {
    if (spotLight) spotLight->color = found ? Color(0, 1, 0, 1) : Color(1, 1, 1, 1);
}

void CraneController::SetOutline(WreckedVehicle* vehicle, bool on) {
    if (!vehicle) return;
    if (auto* outline = vehicle->gameObject()->GetComponentInChildren<Outline>(true)) outline->SetEnabled(on);
}

void CraneController::ShowHint(int index) {
    if (auto* onboarding = LiveManager(OnboardingManager::Instance(), *this))
        onboarding->ActiveTutorial(index);
}

void CraneController::DetectVehicle() {
    if (jawDrop || !jawBase) return;
    if (Physics::Raycast(jawBase->position(), Vector3::down(), hit, kDetectDistance, vehicleMask.value)) {
        GameObject* struck = hit.collider ? hit.collider->gameObject() : nullptr;
        if (!struck) return;
        if (auto* wreck = struck->GetComponent<WreckedVehicle>()) {
            SetSpotColor(true);
            SetOutline(wreck, true);
            currentVehicle = wreck;
            if (tutorial) {
                // The tutorial waits here for the hook button; the crane stops responding
                // until the grab takes the tutorial joystick.
                ShowHint(kHintWreckFound);
                joystick = nullptr;
            }
        } else if (auto* area = struck->GetComponent<VehicleDropArea>()) {
            SetSpotColor(true);
            dropArea = area;
        }
        return;
    }
    if (currentVehicle) SetOutline(currentVehicle.get(), false);
    SetSpotColor(false);
    currentVehicle = nullptr;
    dropArea = nullptr;
}

void CraneController::OnVehicleDetect() {
    if (jawDrop) return;
    if (currentVehicle)
        StartCoroutine(HookVehicle());
    else if (dropArea)
        StartCoroutine(DetachVehicle());
}

void CraneController::ChangeControls(bool tow) {
    if (tutorial) ShowHint(kHintControls);
    if (auto* car = gameObject()->GetComponent<CorvaneCarController>()) car->applyBrakes = tow;
    LevelManager* manager = LiveManager(LevelManager::Instance(), *this);
    if (manager) manager->SetController(tow ? Controller::Joystick : Controller::Steering);
    // A joystick of the crane's own (the tutorial's) is not one the level manager shows.
    if (joystick && (!manager || joystick->gameObject() != manager->joystick.get()))
        joystick->gameObject()->SetActive(tow);
    if (hookButton) hookButton->gameObject()->SetActive(tow);
    if (tow && spotLight) spotLight->SetEnabled(true);
}

void CraneController::SetTargetPoition(Transform* t) {
    if (!t || !target) return;
    Vector3 p = t->position();
    Tween::Move(target.get(), {p.x, target->position().y, p.z}, kAimTime);
}

void CraneController::SetJawRotation(Transform* t) {
    if (!t || !jawBase) return;
    Tween::Rotate(jawBase.get(), t->eulerAngles(), kJawTurnTime);
}

void CraneController::ResetTarget() {
    if (craneBase) Tween::LocalRotate(craneBase.get(), kRestEuler, kResetTime);
    if (target) Tween::LocalMove(target.get(), targetStartPos, kResetTime);
}

Routine CraneController::HookVehicle() {
    Ref<WreckedVehicle> vehicle = currentVehicle;
    if (tutorial) FindJoystick(2);
    jawDrop = true;
    if (spotLight) spotLight->SetEnabled(false);
    SetOutline(vehicle.get(), false);
    SetTargetPoition(vehicle ? vehicle->targetPos.get() : nullptr);
    SetJawRotation(vehicle ? vehicle->targetPos.get() : nullptr);
    co_await WaitForSeconds{kStep};

    for (auto& extender : hookExtender)
        PlayExtend(extender.get());
    co_await WaitForSeconds{kStep};

    for (size_t i = 0; i < hookBar.size(); ++i) {
        PlayExtend(hookBar[i].get());
        if (i < jaw.size() && jaw[i])
            Tween::LocalMoveY(jaw[i].get(), jawExtendPos, kStep).SetEase(Ease::Linear);
    }
    co_await WaitForSeconds{kStep};

    float hookRetract = vehicle ? vehicle->hookRetractPos : hookStartPos;
    for (auto& extender : hookExtender)
        if (extender) Tween::LocalMoveX(extender.get(), hookRetract, kStep).SetEase(Ease::Linear);
    co_await WaitForSeconds{kStep};

    if (vehicle && jawVehiclePos) {
        Transform* carried = vehicle->transform();
        carried->SetParent(jawVehiclePos.get(), true);
        // The lifted vehicle rides without a collider; its box is kept so that it can stand
        // on the ground again when it is set down.
        if (auto* box = carried->gameObject()->GetComponent<BoxCollider>()) {
            _carriedHadBox = true;
            _carriedSize = box->size;
            _carriedCenter = box->center;
        }
        if (auto* collider = carried->gameObject()->GetComponent<Collider>()) Object::Destroy(collider);
        for (size_t i = 0; i < hookBar.size(); ++i) {
            if (hookBar[i])
                Tween::Scale(hookBar[i].get(), Vector3(1.0f, vehicle->barRetractPos, 1.0f), kCloseStep)
                    .SetEase(Ease::Linear);
            if (i < jaw.size() && jaw[i])
                Tween::LocalMoveY(jaw[i].get(), vehicle->jawRetractPos, kCloseStep).SetEase(Ease::Linear);
        }
        Vector3 hold = jawVehiclePos->localPosition();
        jawVehiclePos->SetLocalPosition({hold.x, vehicle->vehicleYPos, hold.z});
        Tween::LocalMove(carried, Vector3::zero(), kCloseStep);
    }
    co_await WaitForSeconds{kAfterClose};

    currentVehicle = nullptr;
    ResetTarget();
    ChangeControls(false);
    if (auto* text = gameObject()->GetComponent<CarText>()) text->ToggleCarText(kDriveOnText);
    co_await WaitForSeconds{kAfterLift};

    if (joystick) {
        joystick->SetInputHorizontal(0.0f);
        joystick->SetInputVertical(0.0f);
    }
    jawDrop = false;
}

Routine CraneController::DetachVehicle() {
    for (size_t i = 0; i < hookBar.size(); ++i) {
        if (hookBar[i]) {
            Tween::Kill(hookBar[i].get());
            Tween::Scale(hookBar[i].get(), kBarsOpenScale, kStep).SetEase(Ease::Linear);
        }
        if (i < jaw.size() && jaw[i])
            Tween::LocalMoveY(jaw[i].get(), jawExtendPos, kStep).SetEase(Ease::Linear);
    }
    if (jawVehiclePos && jawVehiclePos->childCount() > 0) {
        // The carried vehicle falls: it leaves the jaw for the level (a falling body inside the
        // truck's hierarchy would be carried on by the truck), gets a rigid body and its box
        // back so that it lands where it was let go.
        GameObject* carried = jawVehiclePos->GetChild(0)->gameObject();
        carried->transform()->SetParent(transform()->parent(), true);
        if (!carried->GetComponent<Rigidbody>()) carried->AddComponent<Rigidbody>();
        if (!carried->GetComponent<Collider>()) {
            auto* box = carried->AddComponent<BoxCollider>();
            if (_carriedHadBox) {
                box->size = _carriedSize;
                box->center = _carriedCenter;
            }
        }
    }
    co_await WaitForSeconds{kStep};

    for (auto& extender : hookExtender)
        if (extender) Tween::LocalMoveX(extender.get(), kHookOpenX, kStep).SetEase(Ease::Linear);
    co_await WaitForSeconds{kStep};

    for (size_t i = 0; i < hookBar.size(); ++i) {
        if (hookBar[i])
            Tween::Scale(hookBar[i].get(), Vector3(1.0f, barStartPos, 1.0f), kCloseStep)
                .SetEase(Ease::Linear);
        if (i < jaw.size() && jaw[i])
            Tween::LocalMoveY(jaw[i].get(), jawStartPos, kCloseStep).SetEase(Ease::Linear);
    }
    co_await WaitForSeconds{kStep};

    for (auto& extender : hookExtender)
        if (extender) Tween::LocalMoveX(extender.get(), hookStartPos, kStep).SetEase(Ease::Linear);
    co_await WaitForSeconds{kStep};

    ResetTarget();
    ChangeControls(false);
    Ref<CraneController> self(this);
    Tween::DelayedCall(kOutcomeDelay, [self] {
        if (!self) return;
        if (self->canChangeCars) {
            if (auto* car = self->gameObject()->GetComponent<CorvaneCarController>()) car->SetEnabled(false);
            if (self->changeableCar) self->changeableCar->SetActive(true);
        } else if (self->canCompleteLevel) {
            EventsManager::RaiseOnLevelComplete();
        }
    }).SetTarget(gameObject());
}
