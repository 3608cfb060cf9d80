// CraneController: the crane truck's lifting gear. At a work zone the level switches the
// dashboard to the joystick (ChangeControls(true)); the joystick then moves an aiming point
// over the ground, the base turns towards the joystick's direction as seen from the camera
// and the telescopic arm reaches out with the joystick's deflection. A ray from the jaw finds
// a wrecked vehicle or a drop area below it and turns the spotlight green. The hook button
// then grabs and lifts the vehicle (a 7.2 s sequence) and gives the driving controls back; at
// the drop area the same button sets the vehicle down and, as the level says, completes the
// level or hands control to another vehicle.
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

#include <string_view>
#include <vector>

namespace engine {
class Button;
class Camera;
class Light;
} // namespace engine
class Tirrel_UIJoystick;
class VehicleDropArea;
class WreckedVehicle;

class CraneController : public engine::MonoBehaviour {
public:
    /// Half-size of the square the aiming point may move in around targetTransform, metres.
    static constexpr float kAimHalfRange = 6.0f;
    /// The arm reaches out only while the aiming point is beyond this fraction (1 / 2.5) of
    /// its limits.
    static constexpr float kExtendThreshold = 2.5f;
    /// Turning rate of the base set at start, degrees per second.
    static constexpr float kBaseTurnRate = 35.0f;
    /// Reach of the jaw's detection ray, metres.
    static constexpr float kDetectDistance = 10.0f;
    /// The expander's z scale grows by this much over the arm's full reach.
    static constexpr float kExpanderStretch = 17.0f;
    /// Hint sets of the crane's tutorial: controls switched over, wreck found.
    static constexpr int kHintControls = 3;
    static constexpr int kHintWreckFound = 4;

    /// After a drop, switch the player to changeableCar.
    bool canChangeCars = false;
    /// After a drop, complete the level (when canChangeCars is false).
    bool canCompleteLevel = false;
    /// Show the onboarding hints of the crane level.
    bool tutorial = false;
    /// Aiming point speed per unit of joystick input, metres per second.
    float speed = 5.0f;
    /// Not used by the crane's motion.
    float extensionSpeed = 2.5f;
    /// Arm's local z with the joystick at rest, and at full deflection (metres).
    float minExtension = 1.5f;
    float maxExtension = 10.0f;
    /// The arm's local z at start.
    float currentExtension = 0.0f;
    /// Turning rate of the base, degrees per second (35 from start); the arm moves at a tenth
    /// of it in metres per second.
    float rotationSpeed = 2.0f;
    /// Layers the detection ray tests.
    engine::LayerMask vehicleMask;
    /// Allowed range (min, max) of the aiming point's local x and z; set at start.
    engine::Vector2 xLimits{-10.0f, 10.0f};
    engine::Vector2 zLimits{-10.0f, 10.0f};
    /// Jaw plates' local y when open and at rest.
    float jawExtendPos = 0.0f;
    float jawStartPos = 0.0f;
    /// Not read by the crane.
    float hookExtendPos = 0.0f;
    /// Hook extenders' local x at rest.
    float hookStartPos = 0.0f;
    /// Not read by the crane.
    float barExtendPos = 0.0f;
    /// Bars' y scale at rest.
    float barStartPos = 1.0f;
    engine::Ref<engine::Transform> craneBase;
    /// White when nothing is found, green over a wreck or a drop area.
    engine::Ref<engine::Light> spotLight;
    /// The dashboard's hook button (found at start).
    engine::Ref<engine::Button> hookButton;
    /// Reference point of the aiming limits.
    engine::Ref<engine::Transform> targetTransform;
    /// The telescopic arm, moved along its local z.
    engine::Ref<engine::Transform> craneArm;
    /// The jaw assembly; the detection ray starts here.
    engine::Ref<engine::Transform> jawBase;
    /// Where a lifted vehicle rides.
    engine::Ref<engine::Transform> jawVehiclePos;
    /// The arm's stretching sleeve, named "Expander" (found at start).
    engine::Ref<engine::Transform> expander;
    /// The aiming point.
    engine::Ref<engine::Transform> target;
    /// Input (found 1 s after start).
    engine::Ref<Tirrel_UIJoystick> joystick;
    /// Hook extenders; bars and jaw plates paired by index (hookBar sets the count).
    std::vector<engine::Ref<engine::Transform>> hookExtender;
    std::vector<engine::Ref<engine::Transform>> hookBar;
    std::vector<engine::Ref<engine::Transform>> jaw;
    /// The vehicle that takes over after a drop when canChangeCars.
    engine::Ref<engine::GameObject> changeableCar;
    /// Joystick input taken in the last frame that moved the aiming point.
    float horizontalInput = 0.0f;
    float verticalInput = 0.0f;
    /// Last detection hit.
    engine::RaycastHit hit;
    /// The vehicle under the jaw, or the one being lifted.
    engine::Ref<WreckedVehicle> currentVehicle;
    /// The drop area under the jaw.
    engine::Ref<VehicleDropArea> dropArea;
    /// Rest position of the aiming point (local).
    engine::Vector3 targetStartPos;
    /// A grab sequence is running.
    bool jawDrop = false;
    engine::Vector3 _movement;
    float _clampedX = 0.0f;
    float _clampedZ = 0.0f;
    engine::Quaternion _targetRotation;
    float _verticalExtension = 0.0f;
    float _horizontalExtension = 0.0f;
    /// The camera whose heading the joystick directions follow.
    engine::Ref<engine::Camera> viewCamera;
    /// The heading the base is turning to.
    engine::Quaternion armtargetRotation;

    /// Switches between driving (false) and crane work (true).
    void ChangeControls(bool tow);
    /// The hook button's click: starts the grab or the release sequence.
    void OnVehicleDetect();
    /// Tweens the aiming point to t's x and z (0.2 s).
    void SetTargetPoition(engine::Transform* t);
    /// Tweens the jaw to t's rotation (0.3 s).
    void SetJawRotation(engine::Transform* t);
    /// Tweens the base and the aiming point back to rest (0.5 s).
    void ResetTarget();
    /// Starts the base's motor sound while the joystick is held and stops it on release.
    void RunMotorSound();
    void SetClamps();
    void SetPropertiesAtStart();
    /// Depth-first search in child order; the first child named name, or nullptr.
    static engine::Transform* FindDeepChild(engine::Transform* parent, std::string_view name);
    void DetectVehicle();
    /// Turns t towards the joystick's direction as seen from viewCamera.
    void Rotation(engine::Transform* t, float horizontal, float vertical);

    /// The timed sequences started by OnVehicleDetect.
    engine::Routine HookVehicle();
    engine::Routine DetachVehicle();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindJoystick(int canvasChild);
    void SetSpotColor(bool found);
    void SetOutline(WreckedVehicle* vehicle, bool on);
    void ShowHint(int index);
    void Extend();
    /// The lifted vehicle's box, restored with its rigid body when it is set down.
    engine::Vector3 _carriedSize{1.0f, 1.0f, 1.0f};
    engine::Vector3 _carriedCenter;
    bool _carriedHadBox = false;
};
