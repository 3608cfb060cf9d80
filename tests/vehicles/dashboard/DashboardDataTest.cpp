// A cockpit as a scene file lays it out: the touch areas under "Canvas" (the wheel, the
// joystick on child 1, the tutorial joystick on child 2, the gear button), the 3D models they
// drive and the lamps, every field by its registered name. The wheel's area moves over its
// model when it wakes, and a finger then drives the models.
#include "tests/vehicles/dashboard/DashboardTest.h"

#include "vehicles/dashboard/CockpitView.h"
#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/GearIndication.h"
#include "vehicles/dashboard/Tirrel_UIJoystick.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Register.h"
#include "engine/scene/Template.h"

using namespace engine;

namespace {

class DashboardDataTest : public dashtest::DashboardTest {
protected:
    void RegisterTypes() override {
        DashboardTest::RegisterTypes();
        RegisterSceneTypes();
    }
};

const char* kCockpit = R"json({
  "name": "Cockpit", "children": [
    {"id": 1, "name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"id": 2, "name": "WheelModel", "transform": {"position": [-0.5, -2, 5]}},
    {"id": 3, "name": "LeverModel", "transform": {"position": [2, -2, 5]}},
    {"id": 4, "name": "Lamps", "children": [
       {"id": 5, "name": "D", "components": [{"type": "SpriteRenderer"}]},
       {"id": 6, "name": "R", "components": [{"type": "SpriteRenderer"}]}],
     "components": [{"type": "GearIndication", "fields": {"d": {"ref": 5}, "r": {"ref": 6}}}]},
    {"id": 7, "name": "ReverseHint", "active": false},
    {"name": "Dash", "components": [{"type": "Dashboard", "fields": {"reverseOnboarding": {"ref": 7}}},
                                     {"type": "Steer"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}],
     "children": [
       {"name": "SteeringWheel", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [300, 300]}}, {"type": "Image"}, {"type": "EventTrigger"},
          {"type": "Tirrel_UISteeringWheelController", "fields": {
             "_steeringWheel": {"ref": 2}, "steeringDirection": "ZAxis", "_camera": {"ref": 1},
             "steeringWheelMaximumsteerAngle": 180}}]},
       {"id": 8, "name": "Joystick", "transform": {"position": [0, 0, 0]}, "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [200, 200], "anchoredPosition": [-300, 600]}},
          {"type": "Image"},
          {"type": "Tirrel_UIJoystick", "fields": {"backgroundSprite": {"ref": 8, "component": "RectTransform"},
                                                  "handleSprite": {"ref": 9, "component": "RectTransform"},
                                                  "maxRotationAngle": 30}}],
        "children": [{"id": 9, "name": "Knob", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
       {"name": "TutorialJoystick", "components": [{"type": "RectTransform"}]},
       {"name": "Gear", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [160, 160], "anchoredPosition": [300, -600]}},
          {"type": "Image"}, {"type": "Button"},
          {"type": "GearController", "fields": {"_shifter": {"ref": 3}, "gearDirection": "XAxis",
                                               "startValue": 0, "endValue": 40}}]}]}
  ]})json";

TEST_F(DashboardDataTest, ACockpitSceneWiresTheControlsToTheirModels) {
    std::string error;
    auto tmpl = Template::Parse(kCockpit, "cockpit test scene", error);
    ASSERT_TRUE(tmpl) << error;
    GameObject* cockpit = Instantiate(tmpl);
    Transform* canvasT = cockpit->transform()->Find("Canvas");
    ASSERT_EQ(canvasT->childCount(), 4);
    EXPECT_TRUE(canvasT->GetChild(1)->gameObject()->GetComponent<Tirrel_UIJoystick>())
        << "child 1: the joystick";
    auto* wheel = canvasT->GetChild(0)->gameObject()->GetComponent<Tirrel_UISteeringWheelController>();
    Camera* cam = cockpit->transform()->Find("Cam")->gameObject()->GetComponent<Camera>();
    Transform* wheelModel = cockpit->transform()->Find("WheelModel");
    Transform* lever = cockpit->transform()->Find("LeverModel");

    // The wheel's area woke over the model.
    Vector3 screen = cam->WorldToScreenPoint(wheelModel->position());
    EXPECT_NEAR(wheel->steeringWheelRect->position().x, screen.x, 1e-2f);
    EXPECT_NEAR(wheel->steeringWheelRect->position().y, screen.y, 1e-2f);
    Step();

    // A quarter turn clockwise at a 180-degree lock: input 0.5, the model at 90 about z.
    Vector2 c(screen.x, screen.y);
    Down(c + Vector2(0, 50));
    Move(c + Vector2(35, 35));
    Move(c + Vector2(50, 0));
    EXPECT_NEAR(wheel->steeringWheelAngle, 90.0f, 1e-2f);
    EXPECT_FLOAT_EQ(wheel->input, 0.5f);
    EXPECT_NEAR(wheelModel->localEulerAngles().z, 90.0f, 1e-2f);
    EXPECT_GT(cockpit->transform()->Find("Dash")->localPosition().y, 0.2f) << "Steer is rising";
    Up(c + Vector2(50, 0));

    // The gear button at (270 + 150, 480 − 300) on screen.
    InGameEventsManager::OnBoundryDetect();
    GameObject* hint = cockpit->transform()->Find("ReverseHint")->gameObject();
    ASSERT_TRUE(hint->activeSelf());
    Tap({420, 180});
    auto* gear = canvasT->GetChild(3)->gameObject()->GetComponent<GearController>();
    EXPECT_FALSE(gear->Forward());
    EXPECT_FALSE(hint->activeSelf());
    Simulate(0.3f);
    EXPECT_NEAR(lever->localEulerAngles().x, 40.0f, 1e-2f);
    auto* r = cockpit->transform()->Find("Lamps/R")->gameObject()->GetComponent<SpriteRenderer>();
    EXPECT_EQ(r->color, Color(1, 0, 0, 1));
}

// A dashboard built from the cockpit model: the wheel and the gear lever (whose D and R lamps
// are parts of the model), a hint that starts hidden.
const char* kModelCockpit = R"json({
  "name": "Dashboard", "components": [{"type": "CockpitView"}], "children": [
    {"name": "Wheel", "model": {"path": "Models/Dashboard", "node": "SteeringWheel"}},
    {"id": 2, "name": "Lever", "model": {"path": "Models/Dashboard", "node": "GearLever"}},
    {"name": "Lamps", "components": [{"type": "GearIndication", "fields": {
       "d": {"ref": 2, "path": "LampD"}, "r": {"ref": 2, "path": "LampR"}}}]},
    {"name": "Hint", "active": false, "children": [
       {"name": "Plate", "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                        {"type": "MeshRenderer"}]}]}
  ]})json";

TEST_F(DashboardDataTest, AModelDashboardIsDrawnOverTheWorldAndLightsItsGearLamps) {
    std::string error;
    auto tmpl = Template::Parse(kModelCockpit, "model cockpit", error);
    ASSERT_TRUE(tmpl) << error;
    GameObject* dash = Instantiate(tmpl);
    ASSERT_NE(dash, nullptr);
    Step();

    // Every part, the model's own children and the hidden hint included, is on the cockpit
    // layer and takes no part in the sun's shadows.
    auto renderers = dash->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_GE(renderers.size(), 5u) << "wheel (2 materials), lever (2), lamps D and R, hint";
    for (MeshRenderer* r : renderers) {
        SCOPED_TRACE(r->gameObject()->name());
        EXPECT_EQ(r->gameObject()->layer(), CockpitView::kLayer);
        EXPECT_EQ(r->shadowCastingMode, ShadowCastingMode::Off);
        EXPECT_FALSE(r->receiveShadows);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Cockpit"), CockpitView::kLayer);

    // The model's lamps: the lit one keeps its glow, the other goes dark.
    auto* d = dash->transform()->Find("Lever/LampD")->gameObject()->GetComponent<MeshRenderer>();
    auto* r = dash->transform()->Find("Lever/LampR")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(d && r);
    auto glows = [](const MeshRenderer* m) { return m->material.emission.g + m->material.emission.r > 0.3f; };
    EXPECT_TRUE(glows(d));
    EXPECT_FALSE(glows(r));
    const Color reverseLit = r->material.color;
    InGameEventsManager::GearIndication(false);
    EXPECT_FALSE(glows(d));
    EXPECT_TRUE(glows(r));
    EXPECT_GT(r->material.color.r, reverseLit.r) << "the dark lamp was dimmed";
    InGameEventsManager::GearIndication(true);
    EXPECT_TRUE(glows(d));
    EXPECT_FALSE(glows(r));
}

} // namespace
