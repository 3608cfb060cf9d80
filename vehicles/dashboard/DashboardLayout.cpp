/*
 * Keeps the flat touch controls lying over their 3D dashboard models. Every LateUpdate projects
 * each model's position to the screen and moves the matching area there, so the areas follow
 * camera and model movement. The wheel, gear and hook areas are also resized to the model's
 * apparent size, whereas joysticks are only moved.
 */
#include "vehicles/dashboard/DashboardLayout.h"

#include "vehicles/cameras/CameraViewSetting.h"
#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/Tirrel_UIJoystick.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void DashboardLayout::LateUpdate() {
    Layout();
}

void DashboardLayout::Layout() {
    // AdjustPosition runs only when the remembered screen size differs, and before the projections
    // below, so they use whatever view it leaves.
    if (view && (Screen::width() != _width || Screen::height() != _height)) {
        _width = Screen::width();
        _height = Screen::height();
        view->AdjustPosition();
    }
    Camera* cam = camera ? camera.get() : Camera::main();
    if (!cam) return;
    if (wheel)
        Cover(wheel->gameObject()->GetComponent<RectTransform>(), wheel->_steeringWheel.get(), wheelRadius,
              cam);
    if (gear) Cover(gear->gameObject()->GetComponent<RectTransform>(), gear->_shifter.get(), gearRadius, cam);
    // Every listed joystick shares the one joystickModel, so they all end up at the same point.
    for (auto& joystick : joysticks)
        if (joystick && joystickModel) PlaceJoystick(*joystick, cam);
    if (hookButton && hookModel) Cover(hookButton.get(), hookModel.get(), hookRadius, cam);
}

void DashboardLayout::PlaceJoystick(Tirrel_UIJoystick& joystick, Camera* cam) {
    joystick._joystick = joystickModel;
    RectTransform* area = joystick.backgroundSprite.get();
    if (!area) return;
    Vector3 centre = cam->WorldToScreenPoint(joystickModel->position());
    // A depth of zero or less means the model is not in front of the camera, so the previous
    // placement stays.
    if (centre.z <= 0.0f) return;
    Vector3 p = area->position();
    area->SetPosition({centre.x, centre.y, p.z});
    // The joystick measures the finger from this point.
    joystick.joystickPosition = {centre.x, centre.y};
}

void DashboardLayout::Cover(RectTransform* area, Transform* model, float radius, Camera* cam) {
    if (!area || !model) return;
    Vector3 centre = cam->WorldToScreenPoint(model->position());
    // Behind the camera the model is not on screen: leave the area where it was.
    if (centre.z <= 0.0f) return;
    // The edge point is offset along the camera's up axis, so the radius is seen at full length
    // whichever way the model is turned.
    Vector3 edge = cam->WorldToScreenPoint(model->position() + cam->transform()->up() * radius);
    float pixels = 2.0f * Vector2(edge.x - centre.x, edge.y - centre.y).magnitude();
    float perUnit = area->lossyScale().x;
    // Converts pixels to the area's own units. With the centre at (400, 300) and the edge at (400,
    // 350), pixels is 100; at a scale of 2 the size becomes 50 by 50. The check avoids dividing by
    // a zero scale.
    if (perUnit > 0.0f) area->SetSizeDelta({pixels / perUnit, pixels / perUnit});
    Vector3 p = area->position();
    area->SetPosition({centre.x, centre.y, p.z});
}
