/*
 * Describes the tow truck's component types to the engine's type registry, each under a name
 * string and with MonoBehaviour as its base. Fields go in through CC_FIELD and methods through
 * Method, chained on the entry that Component returns. No component is created here; the function
 * only fills the shared registry.
 */
#include "vehicles/tow/Register.h"

#include "vehicles/tow/TowController.h"
#include "vehicles/tow/TowHookController.h"
#include "vehicles/tow/TowPad.h"

#include "engine/core/TypeRegistry.h"

void RegisterTowTypes() {
    auto& r = engine::TypeRegistry::Instance();
    using T = TowController;
    // The state flags and the last input are registered beside the settings; the two constexpr
    // thresholds are not.
    r.Component<T, engine::MonoBehaviour>("TowController")
        .CC_FIELD(T, rotationSpeed)
        .CC_FIELD(T, expander)
        .CC_FIELD(T, expandLimit)
        .CC_FIELD(T, expandSpeed)
        .CC_FIELD(T, targetRotation)
        .CC_FIELD(T, initialExpanderPosition)
        .CC_FIELD(T, isExpanding)
        .CC_FIELD(T, isReturning)
        .CC_FIELD(T, isRotating)
        .CC_FIELD(T, inputChanged)
        .CC_FIELD(T, lastInputAxis)
        .CC_FIELD(T, lastInputValue)
        .CC_FIELD(T, expandStopped);
    using H = TowHookController;
    // The three methods take no arguments and are registered by name; the private _pad is left
    // out, and Start fills it.
    r.Component<H, engine::MonoBehaviour>("TowHookController")
        .CC_FIELD(H, hookRotateSpeed)
        .CC_FIELD(H, hook)
        .CC_FIELD(H, hookStartPosition)
        .CC_FIELD(H, expander)
        .CC_FIELD(H, hookDetectionDistance)
        .CC_FIELD(H, minXRotation)
        .CC_FIELD(H, maxXRotation)
        .CC_FIELD(H, minYRotation)
        .CC_FIELD(H, maxYRotation)
        .CC_FIELD(H, expanderZLimit)
        .CC_FIELD(H, expanderZStart)
        .CC_FIELD(H, groundDistance)
        .CC_FIELD(H, desiredDistanceToGround)
        .CC_FIELD(H, isVehicleAttached)
        .CC_FIELD(H, detectedVehicle)
        .CC_FIELD(H, canExpand)
        .CC_FIELD(H, OnVehicleAttached)
        .Method("DetectVehicleWithRaycast", &H::DetectVehicleWithRaycast)
        .Method("AttachVehicle", &H::AttachVehicle)
        .Method("DetachVehicle", &H::DetachVehicle);
    r.Component<TowPad, engine::MonoBehaviour>("TowPad");
    // Only the settings axis and value are listed; held and pressedFrame change with the pointer
    // events.
    r.Component<TowPadButton, engine::MonoBehaviour>("TowPadButton")
        .CC_FIELD(TowPadButton, axis)
        .CC_FIELD(TowPadButton, value);
}
