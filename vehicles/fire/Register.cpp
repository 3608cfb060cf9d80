/*
 * Enters the fire truck's two components in the engine's type registry under their class names,
 * with MonoBehaviour as their base. The cannon brings its fields and methods; the extinguisher has
 * none of its own to list.
 */
#include "vehicles/fire/Register.h"

#include "vehicles/dashboard/Tirrel_UIJoystick.h"
#include "vehicles/fire/FireBrigaeController.h"
#include "vehicles/fire/FireExtinguisher.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

void RegisterFireTruckTypes() {
    using F = FireBrigaeController;
    auto& r = engine::TypeRegistry::Instance();
    // The raycast result `hit` is the one public field left out. A method's string is the name it
    // is registered under, so renaming the C++ method alone leaves that name unchanged.
    r.Component<F, engine::MonoBehaviour>("FireBrigaeController")
        .CC_FIELD(F, hook)
        .CC_FIELD(F, inverse)
        .CC_FIELD(F, hookRotateSpeed)
        .CC_FIELD(F, minXRotation)
        .CC_FIELD(F, maxXRotation)
        .CC_FIELD(F, minYRotation)
        .CC_FIELD(F, maxYRotation)
        .CC_FIELD(F, xLimits)
        .CC_FIELD(F, zLimits)
        .CC_FIELD(F, fireMask)
        .CC_FIELD(F, raycastPoint)
        .CC_FIELD(F, targetObject)
        .CC_FIELD(F, waterParticle)
        .CC_FIELD(F, joystick)
        .CC_FIELD(F, canDetect)
        .Method("SetRotation", &F::SetRotation)
        .Method("ChangeControls", &F::ChangeControls)
        .Method("SetYMinClamp", &F::SetYMinClamp)
        .Method("SetYMaxClamp", &F::SetYMaxClamp)
        .Method("SetXMinClamp", &F::SetXMinClamp)
        .Method("DetectFire", &F::DetectFire);
    r.Component<FireExtinguisher, engine::MonoBehaviour>("FireExtinguisher");
}
