// TowHookController: the tow truck's hook. With both arrow axes held it swings the hook
// sideways (0..90 degrees of yaw); every frame it tips the hook up when the ground comes
// closer than desiredDistanceToGround; P hooks a vehicle found straight below the hook (a
// collider tagged "Vehicle" within hookDetectionDistance): the vehicle then hangs on the hook,
// its rigid body kinematic, until DetachVehicle lets it go. The on-screen tow pad (shown while
// the truck is in the level) pushes the same axes and stands for P.
#pragma once

#include "engine/core/EventList.h"
#include "engine/core/Layers.h"
#include "engine/core/MonoBehaviour.h"

class TowHookController : public engine::MonoBehaviour {
public:
    /// Tag of the colliders the hook can take.
    static constexpr const char* kVehicleTag = "Vehicle";
    /// The hook's yaw range, degrees, and the margin at its ends.
    static constexpr float kMaxYaw = 90.0f;
    static constexpr float kYawEndMargin = 1.0f;

    /// Degrees per second per unit of input; also the gain of the ground keeping (degrees per
    /// second per metre too close).
    float hookRotateSpeed = 50.0f;
    /// The hook.
    engine::Ref<engine::GameObject> hook;
    /// Not read by the hook.
    engine::Ref<engine::Transform> hookStartPosition;
    /// The hook's extension (its cable), grown along its local z while the hook swings.
    engine::Ref<engine::Transform> expander;
    /// Reach of the vehicle detection ray, metres.
    float hookDetectionDistance = 2.0f;
    /// Limits of the hook's pitch, degrees.
    float minXRotation = -45.0f;
    float maxXRotation = 45.0f;
    /// Not read by the hook.
    float minYRotation = -45.0f;
    float maxYRotation = 45.0f;
    /// Local z below which the expander may still grow, metres.
    float expanderZLimit = 0.0f;
    /// Not read by the hook.
    float expanderZStart = 0.0f;
    /// The ground layers the ground-keeping ray looks for.
    engine::LayerMask groundDistance;
    /// Clearance the hook keeps above the ground, metres.
    float desiredDistanceToGround = 2.0f;
    /// A vehicle hangs on the hook.
    bool isVehicleAttached = false;
    /// The vehicle found under the hook.
    engine::Ref<engine::GameObject> detectedVehicle;
    /// The expander may grow.
    bool canExpand = true;
    /// Run when a vehicle has been hooked (the level lets the truck drive on with it).
    engine::EventList OnVehicleAttached;

    /// Looks straight down from the hook for a vehicle; a miss keeps the last one found.
    void DetectVehicleWithRaycast();
    /// Hangs the detected vehicle on the hook.
    void AttachVehicle();
    /// Lets the hooked vehicle go (open to scene events).
    void DetachVehicle();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SwingHook();
    void KeepOffGround();
    engine::Ref<engine::GameObject> _pad;
};
