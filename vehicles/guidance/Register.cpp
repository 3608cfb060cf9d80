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
    r.Enum<PositionDirection>(
        "PositionDirection",
        {{"X", PositionDirection::X}, {"Y", PositionDirection::Y}, {"Z", PositionDirection::Z}});

    using L = VehicleDirectionalLine;
    r.Component<L, SingletonBase>("VehicleDirectionalLine")
        .Field("steer", &L::steer)
        .Field("curveAmount", &L::curveAmount)
        .Field("lr", &L::lr)
        .Field("p0", &L::p0)
        .Field("p1", &L::p1)
        .Field("p2", &L::p2)
        .Field("p3", &L::p3)
        .Field("curvePoints", &L::curvePoints)
        .Field("carController", &L::carController)
        .Field("min", &L::min)
        .Field("max", &L::max)
        .Field("carPoint", &L::carPoint)
        .Field("testing", &L::testing)
        .Field("parent", &L::parent)
        .Field("back", &L::back)
        .Field("direction", &L::direction)
        .Method("ChangeMode", &L::ChangeMode)
        .Method("SetPosition", &L::SetPosition)
        .Method("ControlPosition", &L::ControlPosition);

    using O = OffscreenIndicator;
    r.Component<O, SingletonBase>("OffscreenIndicator")
        .Field("target", &O::target)
        .Field("player", &O::player)
        .Field("indicatorUI", &O::indicatorUI)
        .Field("brain", &O::brain)
        .Field("screenWidth", &O::screenWidth)
        .Field("screenHeight", &O::screenHeight)
        .Field("minimumPadding", &O::minimumPadding)
        .Method("SetTarget", &O::SetTarget)
        .Method("SetPlayer", &O::SetPlayer);

    using P = PathIndicator;
    r.Component<P, MonoBehaviour>("PathIndicator")
        .Field("spline", &P::spline)
        .Field("moveSpeed", &P::moveSpeed)
        .Field("minXClamp", &P::minXClamp)
        .Field("maxXClamp", &P::maxXClamp)
        .Field("joystick", &P::joystick)
        .Method("ResetPosition", &P::ResetPosition);

    r.Component<CarText, MonoBehaviour>("CarText")
        .Field("carText", &CarText::carText)
        .Field("carTrail", &CarText::carTrail)
        .Field("scaleValue", &CarText::scaleValue)
        .Field("timer", &CarText::timer)
        .Field("startTimer", &CarText::startTimer)
        .Method("ToggleCarText", &CarText::ToggleCarText)
        .Method("ChangeText", &CarText::ChangeText);
}
