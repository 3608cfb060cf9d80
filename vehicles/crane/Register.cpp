/*
 * Describes CraneController to the engine's type registry, so that its listed fields and methods
 * can be reached by name. One chained expression names the component and its base, then adds the
 * fields and finally the methods. It reads and writes no crane object; it only hands over member
 * pointers and names.
 */
#include "vehicles/crane/Register.h"

#include "vehicles/crane/CraneController.h"
#include "vehicles/dashboard/Tirrel_UIJoystick.h"
#include "world/objectives/VehicleDropArea.h"
#include "world/objectives/WreckedVehicle.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"

// The list is kept by hand and must follow the header: a member added there stays unknown to the
// registry until it gets an entry here. Per-frame working state such as hit, _movement and
// armtargetRotation has no entry, nor do the two routines HookVehicle and DetachVehicle, which
// OnVehicleDetect starts.
void RegisterCraneTypes() {
    using C = CraneController;
    // Held by reference, so the entries land in the shared registry and not in a local copy.
    auto& r = engine::TypeRegistry::Instance();
    r.Component<C, engine::MonoBehaviour>("CraneController")
        .CC_FIELD(C, canChangeCars)
        .CC_FIELD(C, canCompleteLevel)
        .CC_FIELD(C, tutorial)
        .CC_FIELD(C, speed)
        .CC_FIELD(C, extensionSpeed)
        .CC_FIELD(C, minExtension)
        .CC_FIELD(C, maxExtension)
        .CC_FIELD(C, currentExtension)
        .CC_FIELD(C, rotationSpeed)
        .CC_FIELD(C, vehicleMask)
        .CC_FIELD(C, xLimits)
        .CC_FIELD(C, zLimits)
        .CC_FIELD(C, jawExtendPos)
        .CC_FIELD(C, jawStartPos)
        .CC_FIELD(C, hookExtendPos)
        .CC_FIELD(C, hookStartPos)
        .CC_FIELD(C, barExtendPos)
        .CC_FIELD(C, barStartPos)
        .CC_FIELD(C, craneBase)
        .CC_FIELD(C, spotLight)
        .CC_FIELD(C, hookButton)
        .CC_FIELD(C, targetTransform)
        .CC_FIELD(C, craneArm)
        .CC_FIELD(C, jawBase)
        .CC_FIELD(C, jawVehiclePos)
        .CC_FIELD(C, expander)
        .CC_FIELD(C, target)
        .CC_FIELD(C, joystick)
        .CC_FIELD(C, hookExtender)
        .CC_FIELD(C, hookBar)
        .CC_FIELD(C, jaw)
        .CC_FIELD(C, changeableCar)
        .CC_FIELD(C, horizontalInput)
        .CC_FIELD(C, verticalInput)
        .CC_FIELD(C, currentVehicle)
        .CC_FIELD(C, dropArea)
        .CC_FIELD(C, targetStartPos)
        .CC_FIELD(C, jawDrop)
        .CC_FIELD(C, viewCamera)
        .Method("ChangeControls", &C::ChangeControls)
        .Method("OnVehicleDetect", &C::OnVehicleDetect)
        .Method("SetTargetPoition", &C::SetTargetPoition)
        .Method("SetJawRotation", &C::SetJawRotation)
        .Method("ResetTarget", &C::ResetTarget)
        .Method("SetClamps", &C::SetClamps)
        .Method("SetPropertiesAtStart", &C::SetPropertiesAtStart)
        .Method("DetectVehicle", &C::DetectVehicle);
}
