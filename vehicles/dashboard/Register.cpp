/*
 * Describes the dashboard's components to the type registry: each gets a name, its base type, the
 * fields to be serialised and the methods that event lists may call. The type and method names are
 * plain strings, so renaming a class or method in C++ does not change its registered name. Members
 * left out are mostly private state that the components build for themselves at run time.
 */
#include "vehicles/dashboard/Register.h"

#include "vehicles/dashboard/ChangeVehicle.h"
#include "vehicles/dashboard/CockpitView.h"
#include "vehicles/dashboard/DashButton.h"
#include "vehicles/dashboard/Dashboard.h"
#include "vehicles/dashboard/DashboardLayout.h"
#include "vehicles/dashboard/DesktopControls.h"
#include "vehicles/dashboard/DesktopJoystick.h"
#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/GearIndication.h"
#include "vehicles/dashboard/Joy.h"
#include "vehicles/dashboard/Steer.h"
#include "vehicles/dashboard/Tirrel_UIJoystick.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"

#include "vehicles/cameras/CameraViewSetting.h"

#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vcam/VirtualCamera.h"

using namespace engine;

void RegisterDashboardTypes() {
    auto& r = TypeRegistry::Instance();
    // Gives the cockpit's layer number its name, using the constant from CockpitView so that the
    // two cannot drift apart.
    LayerMask::SetLayerName(CockpitView::kLayer, "Cockpit");
    r.Component<CockpitView, MonoBehaviour>("CockpitView").Method("Apply", &CockpitView::Apply);

    using W = Tirrel_UISteeringWheelController;
    // Working state such as the angle, the touch position and the pressed flag is registered along
    // with the settings. No method is listed, since Awake adds the touch handlers to the
    // EventTrigger itself. The listener ids stay out because SetUpEvents makes them anew.
    r.Component<W, MonoBehaviour>("Tirrel_UISteeringWheelController")
        .CC_FIELD(W, steeringWheelTexture)
        .CC_FIELD(W, input)
        .CC_FIELD(W, steeringWheelAngle)
        .CC_FIELD(W, steeringWheelMaximumsteerAngle)
        .CC_FIELD(W, steeringWheelResetPosSpeed)
        .CC_FIELD(W, steeringWheelCenterDeadZoneRadius)
        .CC_FIELD(W, steeringWheelRect)
        .CC_FIELD(W, steeringWheelCanvasGroup)
        .CC_FIELD(W, steeringWheelTempAngle)
        .CC_FIELD(W, steeringWheelNewAngle)
        .CC_FIELD(W, steeringWheelPressed)
        .CC_FIELD(W, _steeringWheel)
        .CC_FIELD(W, steeringDirection)
        .CC_FIELD(W, steeringWheelCenter)
        .CC_FIELD(W, steeringWheelTouchPos)
        .CC_FIELD(W, eventTrigger)
        .CC_FIELD(W, _camera);

    using J = Tirrel_UIJoystick;
    // The pointer handlers need no entry here, as they are overrides of the pointer interfaces.
    // _dragging and direction are the values that DesktopJoystick also writes.
    r.Component<J, MonoBehaviour>("Tirrel_UIJoystick")
        .CC_FIELD(J, backgroundSprite)
        .CC_FIELD(J, handleSprite)
        .CC_FIELD(J, inputVector)
        .CC_FIELD(J, maxRotationAngle)
        .CC_FIELD(J, joystickPosition)
        .CC_FIELD(J, _camera)
        .CC_FIELD(J, _joystick)
        .CC_FIELD(J, _dragging)
        .CC_FIELD(J, direction);

    // gearDirection is a SteeringDirection, which is why the level types have to be registered
    // earlier. ChangeGear is a toggle, so two calls for one click would leave the gear where it
    // was. The button and the lever's tween are left out: Start finds the one and ChangeGear makes
    // the other.
    r.Component<GearController, MonoBehaviour>("GearController")
        .CC_FIELD(GearController, gearDirection)
        .CC_FIELD(GearController, _forward)
        .CC_FIELD(GearController, _shifter)
        .CC_FIELD(GearController, _camera)
        .CC_FIELD(GearController, startValue)
        .CC_FIELD(GearController, endValue)
        .Method("ChangeGear", &GearController::ChangeGear);

    // The model lamps' renderers and saved materials are not listed, because FindRenderers gets
    // them from d and r.
    r.Component<GearIndication, MonoBehaviour>("GearIndication")
        .CC_FIELD(GearIndication, d)
        .CC_FIELD(GearIndication, r)
        .CC_FIELD(GearIndication, dRender)
        .CC_FIELD(GearIndication, rRender)
        .Method("SetGearIndication", &GearIndication::SetGearIndication);

    // Has no fields to register: its height and time are compile-time constants.
    r.Component<Steer, MonoBehaviour>("Steer").Method("OnPress", &Steer::OnPress);

    r.Component<Dashboard, MonoBehaviour>("Dashboard")
        .CC_FIELD(Dashboard, reverseOnboarding)
        .Method("PlayReverseOnboarding", &Dashboard::PlayReverseOnboarding)
        .Method("OnBoundryLeave", &Dashboard::OnBoundryLeave);

    r.Component<DashButton, MonoBehaviour>("DashButton")
        .CC_FIELD(DashButton, _button)
        .CC_FIELD(DashButton, _displacement)
        .CC_FIELD(DashButton, _camera)
        .CC_FIELD(DashButton, yPos)
        .Method("Click", &DashButton::Click);

    // SetInDelay called by name places the area at once; the delay belongs to OnEnable alone.
    r.Component<Joy, MonoBehaviour>("Joy")
        .CC_FIELD(Joy, ui)
        .CC_FIELD(Joy, camera)
        .Method("SetInDelay", &Joy::SetInDelay);

    r.Component<ChangeVehicle, MonoBehaviour>("ChangeVehicle")
        .CC_FIELD(ChangeVehicle, endPoint)
        .CC_FIELD(ChangeVehicle, virtualCamera)
        .CC_FIELD(ChangeVehicle, cameraOffset);

    // _holding stays out, so a loaded component starts without a hold on the wheel.
    r.Component<DesktopControls, MonoBehaviour>("DesktopControls")
        .CC_FIELD(DesktopControls, wheel)
        .CC_FIELD(DesktopControls, gear)
        .CC_FIELD(DesktopControls, turnSpeed)
        .CC_FIELD(DesktopControls, deadZone);

    // The order of joysticks matters, since the first one shown is the one the keys drive.
    r.Component<DesktopJoystick, MonoBehaviour>("DesktopJoystick")
        .CC_FIELD(DesktopJoystick, joysticks)
        .CC_FIELD(DesktopJoystick, hookButton)
        .CC_FIELD(DesktopJoystick, deadZone);

    // The last known screen size is not registered; it starts at -1 by -1, which no real screen
    // matches.
    r.Component<DashboardLayout, MonoBehaviour>("DashboardLayout")
        .CC_FIELD(DashboardLayout, camera)
        .CC_FIELD(DashboardLayout, view)
        .CC_FIELD(DashboardLayout, wheel)
        .CC_FIELD(DashboardLayout, gear)
        .CC_FIELD(DashboardLayout, wheelRadius)
        .CC_FIELD(DashboardLayout, gearRadius)
        .Method("Layout", &DashboardLayout::Layout)
        .CC_FIELD(DashboardLayout, joysticks)
        .CC_FIELD(DashboardLayout, joystickModel)
        .CC_FIELD(DashboardLayout, hookButton)
        .CC_FIELD(DashboardLayout, hookModel)
        .CC_FIELD(DashboardLayout, hookRadius);
}
