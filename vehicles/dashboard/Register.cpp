#include "vehicles/dashboard/Register.h"

#include "vehicles/dashboard/ChangeVehicle.h"
#include "vehicles/dashboard/DashButton.h"
#include "vehicles/dashboard/Dashboard.h"
#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/GearIndication.h"
#include "vehicles/dashboard/Joy.h"
#include "vehicles/dashboard/Steer.h"
#include "vehicles/dashboard/Tirrel_UIJoystick.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vcam/VirtualCamera.h"

using namespace engine;

void RegisterDashboardTypes() {
    auto& r = TypeRegistry::Instance();
    using W = Tirrel_UISteeringWheelController;
    r.Component<W, MonoBehaviour>("Tirrel_UISteeringWheelController")
        .Field("steeringWheelTexture", &W::steeringWheelTexture)
        .Field("input", &W::input)
        .Field("steeringWheelAngle", &W::steeringWheelAngle)
        .Field("steeringWheelMaximumsteerAngle", &W::steeringWheelMaximumsteerAngle)
        .Field("steeringWheelResetPosSpeed", &W::steeringWheelResetPosSpeed)
        .Field("steeringWheelCenterDeadZoneRadius", &W::steeringWheelCenterDeadZoneRadius)
        .Field("steeringWheelRect", &W::steeringWheelRect)
        .Field("steeringWheelCanvasGroup", &W::steeringWheelCanvasGroup)
        .Field("steeringWheelTempAngle", &W::steeringWheelTempAngle)
        .Field("steeringWheelNewAngle", &W::steeringWheelNewAngle)
        .Field("steeringWheelPressed", &W::steeringWheelPressed)
        .Field("_steeringWheel", &W::_steeringWheel)
        .Field("steeringDirection", &W::steeringDirection)
        .Field("steeringWheelCenter", &W::steeringWheelCenter)
        .Field("steeringWheelTouchPos", &W::steeringWheelTouchPos)
        .Field("eventTrigger", &W::eventTrigger)
        .Field("_camera", &W::_camera);

    using J = Tirrel_UIJoystick;
    r.Component<J, MonoBehaviour>("Tirrel_UIJoystick")
        .Field("backgroundSprite", &J::backgroundSprite)
        .Field("handleSprite", &J::handleSprite)
        .Field("inputVector", &J::inputVector)
        .Field("maxRotationAngle", &J::maxRotationAngle)
        .Field("joystickPosition", &J::joystickPosition)
        .Field("_camera", &J::_camera)
        .Field("_joystick", &J::_joystick)
        .Field("_dragging", &J::_dragging)
        .Field("direction", &J::direction);

    r.Component<GearController, MonoBehaviour>("GearController")
        .Field("gearDirection", &GearController::gearDirection)
        .Field("_forward", &GearController::_forward)
        .Field("_shifter", &GearController::_shifter)
        .Field("_camera", &GearController::_camera)
        .Field("startValue", &GearController::startValue)
        .Field("endValue", &GearController::endValue)
        .Method("ChangeGear", &GearController::ChangeGear);

    r.Component<GearIndication, MonoBehaviour>("GearIndication")
        .Field("d", &GearIndication::d)
        .Field("r", &GearIndication::r)
        .Field("dRender", &GearIndication::dRender)
        .Field("rRender", &GearIndication::rRender)
        .Method("SetGearIndication", &GearIndication::SetGearIndication);

    r.Component<Steer, MonoBehaviour>("Steer").Method("OnPress", &Steer::OnPress);

    r.Component<Dashboard, MonoBehaviour>("Dashboard")
        .Field("reverseOnboarding", &Dashboard::reverseOnboarding)
        .Method("PlayReverseOnboarding", &Dashboard::PlayReverseOnboarding)
        .Method("OnBoundryLeave", &Dashboard::OnBoundryLeave);

    r.Component<DashButton, MonoBehaviour>("DashButton")
        .Field("_button", &DashButton::_button)
        .Field("_displacement", &DashButton::_displacement)
        .Field("_camera", &DashButton::_camera)
        .Field("yPos", &DashButton::yPos)
        .Method("Click", &DashButton::Click);

    r.Component<Joy, MonoBehaviour>("Joy")
        .Field("ui", &Joy::ui)
        .Field("camera", &Joy::camera)
        .Method("SetInDelay", &Joy::SetInDelay);

    r.Component<ChangeVehicle, MonoBehaviour>("ChangeVehicle")
        .Field("endPoint", &ChangeVehicle::endPoint)
        .Field("virtualCamera", &ChangeVehicle::virtualCamera)
        .Field("cameraOffset", &ChangeVehicle::cameraOffset);
}
