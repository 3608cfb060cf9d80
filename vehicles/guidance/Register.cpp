/*
 * Describes the guidance components to the engine's type registry, by class name, base, fields and
 * methods. The guide line and the off-screen arrow are entered with SingletonBase as their base,
 * the path indicator and the text bubble with MonoBehaviour. Some listed fields are overwritten at
 * run time, so a value set beforehand does not last.
 */
#include "vehicles/guidance/Register.h"

#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"
#include "vehicles/guidance/CarText.h"
#include "vehicles/guidance/OffscreenIndicator.h"
#include "vehicles/guidance/PathIndicator.h"
#include "vehicles/guidance/VehicleDirectionalLine.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/RectTransform.h"
#include "engine/vcam/CameraBrain.h"

using namespace engine;
using Quellin::Core::Singletons::SingletonBase;

void RegisterGuidanceTypes() {
    auto& r = TypeRegistry::Instance();
    // Entered ahead of the guide line, which lists a `direction` field of this type.
    r.Enum<PositionDirection>("PositionDirection");

    using L = VehicleDirectionalLine;
    // A `steer` value set from outside lasts only while `testing` is on; otherwise each update
    // replaces it with the vehicle's steering.
    r.Component<L, SingletonBase>("VehicleDirectionalLine")
        .CC_FIELD(L, steer)
        .CC_FIELD(L, curveAmount)
        .CC_FIELD(L, lr)
        .CC_FIELD(L, p0)
        .CC_FIELD(L, p1)
        .CC_FIELD(L, p2)
        .CC_FIELD(L, p3)
        .CC_FIELD(L, curvePoints)
        .CC_FIELD(L, carController)
        .CC_FIELD(L, min)
        .CC_FIELD(L, max)
        .CC_FIELD(L, carPoint)
        .CC_FIELD(L, testing)
        .CC_FIELD(L, parent)
        .CC_FIELD(L, back)
        .CC_FIELD(L, direction)
        .Method("ChangeMode", &L::ChangeMode)
        .Method("SetPosition", &L::SetPosition)
        .Method("ControlPosition", &L::ControlPosition);

    using O = OffscreenIndicator;
    // screenWidth and screenHeight are read anew from the screen at start and before each
    // placement, so only minimumPadding tunes the layout.
    r.Component<O, SingletonBase>("OffscreenIndicator")
        .CC_FIELD(O, target)
        .CC_FIELD(O, player)
        .CC_FIELD(O, indicatorUI)
        .CC_FIELD(O, brain)
        .CC_FIELD(O, screenWidth)
        .CC_FIELD(O, screenHeight)
        .CC_FIELD(O, minimumPadding)
        .Method("SetTarget", &O::SetTarget)
        .Method("SetPlayer", &O::SetPlayer);

    using P = PathIndicator;
    // originalThirdPoint and startPos are left out, because Start derives both from the spline.
    r.Component<P, MonoBehaviour>("PathIndicator")
        .CC_FIELD(P, spline)
        .CC_FIELD(P, moveSpeed)
        .CC_FIELD(P, minXClamp)
        .CC_FIELD(P, maxXClamp)
        .CC_FIELD(P, joystick)
        .Method("ResetPosition", &P::ResetPosition);

    // CarText::Start overwrites timer, and replaces carTrail when it finds a guide line among the
    // children.
    r.Component<CarText, MonoBehaviour>("CarText")
        .CC_FIELD(CarText, carText)
        .CC_FIELD(CarText, carTrail)
        .CC_FIELD(CarText, scaleValue)
        .CC_FIELD(CarText, timer)
        .CC_FIELD(CarText, startTimer)
        .Method("ToggleCarText", &CarText::ToggleCarText)
        .Method("ChangeText", &CarText::ChangeText);
}
