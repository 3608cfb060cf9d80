// The dashboard stays in front of the camera for the screen's width, and the invisible touch
// areas sit over the wheel and lever models where they show, following them when the window
// changes size.
#include "tests/vehicles/dashboard/DashboardTest.h"

#include "vehicles/cameras/CameraViewSetting.h"
#include "vehicles/dashboard/DashboardLayout.h"
#include "vehicles/dashboard/GearController.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class DashboardLayoutTest : public dashtest::DashboardTest {};

TEST_F(DashboardLayoutTest, TouchAreasCoverTheModelsAtEveryWindowSize) {
    GameObject* dash = GameObject::Create("Dashboard", camera->transform());
    auto* view = dash->AddComponent<CameraViewSetting>();
    view->mainCamera = camera;
    view->viewportPosition = {0.5f, 0.2f, 0.0f};
    Transform* wheelModel = GameObject::Create("WheelModel", dash->transform())->transform();
    wheelModel->SetLocalPosition({-0.7f, 0.15f, 0});
    Transform* lever = GameObject::Create("Lever", dash->transform())->transform();
    lever->SetLocalPosition({0.85f, -0.35f, 0});

    Tirrel_UISteeringWheelController* wheel = MakeWheel();
    wheel->_steeringWheel = wheelModel;
    Image* image = MakeImage("GearButton", canvas->transform(), {0, 0}, {160, 160});
    image->gameObject()->AddComponent<Button>();
    auto* gear = image->gameObject()->AddComponent<GearController>();
    gear->_shifter = lever;
    auto* layout = dash->AddComponent<DashboardLayout>();
    layout->camera = camera;
    layout->view = view;
    layout->wheel = wheel;
    layout->gear = gear;
    layout->wheelRadius = 0.6f;

    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{720, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        Step(2);
        // The dashboard: at the lower part of the view, farther the more the width differs
        // from the reference 1080.
        Vector3 local = camera->transform()->InverseTransformPoint(dash->transform()->position());
        float t = Mathf::Min(Mathf::Abs(1.0f - float(w) / 1080.0f), 1.0f);
        EXPECT_NEAR(local.z, view->minPos + (view->maxPos - view->minPos) * t, 1e-3f);
        Vector3 dashOnScreen = camera->WorldToScreenPoint(dash->transform()->position());
        EXPECT_NEAR(dashOnScreen.y, 0.2f * float(h), 0.5f);
        // The areas over the models, the wheel's as wide as the wheel shows.
        Vector3 w3 = camera->WorldToScreenPoint(wheelModel->position());
        auto* area = wheel->gameObject()->GetComponent<RectTransform>();
        EXPECT_NEAR(area->position().x, w3.x, 0.5f);
        EXPECT_NEAR(area->position().y, w3.y, 0.5f);
        Vector3 top = camera->WorldToScreenPoint(wheelModel->position() + camera->transform()->up() * 0.6f);
        EXPECT_NEAR(area->sizeDelta().x * area->lossyScale().x, 2.0f * (top.y - w3.y), 1.0f);
        EXPECT_NEAR(wheel->steeringWheelCenter.x, w3.x, 0.5f) << "the wheel turns about its model";
        Vector3 g3 = camera->WorldToScreenPoint(lever->position());
        auto* gearArea = gear->gameObject()->GetComponent<RectTransform>();
        EXPECT_NEAR(gearArea->position().x, g3.x, 0.5f);
        EXPECT_NEAR(gearArea->position().y, g3.y, 0.5f);
        EXPECT_LT(w3.x, 0.5f * float(w)) << "the wheel on the left";
        EXPECT_GT(g3.x, 0.5f * float(w)) << "the lever on the right";
    }
}

} // namespace
