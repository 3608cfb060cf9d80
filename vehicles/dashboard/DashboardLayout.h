// DashboardLayout: keeps the 3D dashboard in front of the camera and the invisible touch areas
// over the models they drive. Whenever the screen's size changes (and at the first frame) it
// has the dashboard's CameraViewSetting place it again for the new aspect; every frame it
// moves the steering wheel's and the gear's touch areas to where their models show on screen
// and sizes them to the models' on-screen size. A truck's dashboard also keeps the joysticks'
// touch areas centred on its joystick model (their size, and so their reach, stays as set),
// tilts that model with them, and covers its hook button model with the hook button's area.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <vector>

namespace engine {
class Camera;
class RectTransform;
} // namespace engine
class CameraViewSetting;
class Tirrel_UIJoystick;
class GearController;
class Tirrel_UISteeringWheelController;

class DashboardLayout : public engine::MonoBehaviour {
public:
    /// The camera that sees the dashboard (the main camera when unset).
    engine::Ref<engine::Camera> camera;
    /// The dashboard's placement, redone when the screen changes size.
    engine::Ref<CameraViewSetting> view;
    /// The controls whose touch areas follow their models (_steeringWheel and _shifter).
    engine::Ref<Tirrel_UISteeringWheelController> wheel;
    engine::Ref<GearController> gear;
    /// World radius (m) around each model that the touch area covers.
    float wheelRadius = 0.5f;
    float gearRadius = 0.3f;
    /// Joysticks whose touch areas sit on joystickModel (the crane's and the tutorial's).
    std::vector<engine::Ref<Tirrel_UIJoystick>> joysticks;
    /// The joystick's 3D lever; none on a dashboard without one.
    engine::Ref<engine::Transform> joystickModel;
    /// The hook button's touch area and its 3D model.
    engine::Ref<engine::RectTransform> hookButton;
    engine::Ref<engine::Transform> hookModel;
    float hookRadius = 0.25f;

    /// Places the dashboard and the touch areas now.
    void Layout();

protected:
    void LateUpdate() override;

private:
    void Cover(engine::RectTransform* area, engine::Transform* model, float radius, engine::Camera* cam);
    void PlaceJoystick(Tirrel_UIJoystick& joystick, engine::Camera* cam);
    int _width = -1;
    int _height = -1;
};
