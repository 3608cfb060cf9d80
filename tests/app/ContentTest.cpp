// Every shipped scene, template and settings record under assets/ loads without an error,
// and the shipped start-up path (loading scene, then the game scene) runs.
//
// Content uses the types of every folder: they are registered the way the game registers
// them (cockpit::RegisterAllTypes).
#include "app/GameModules.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ContentCheck.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Register.h"
#include "engine/ui/RectTransform.h"
#include "engine/vcam/CameraBrain.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelProperties.h"
#include "tests/support/EngineTest.h"
#include "vehicles/cameras/CameraViewSetting.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/dashboard/CockpitView.h"
#include "vehicles/dashboard/DashButton.h"
#include "vehicles/dashboard/DashboardLayout.h"
#include "vehicles/dashboard/Tirrel_UIJoystick.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"
#include "vehicles/guidance/CarText.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace {

using namespace engine;

class ContentTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override { cockpit::RegisterAllTypes(); }
    void InstallSubsystems(Engine& e) override { InstallTweens(e); }
};

TEST_F(ContentTest, EveryShippedSceneTemplateAndRecordLoads) {
    ContentReport report = CheckContent();
    std::string all;
    for (auto& e : report.errors)
        all += e + "\n";
    EXPECT_TRUE(report.errors.empty()) << all;
    EXPECT_GE(report.scenes, 2);
    std::printf("checked %d scenes, %d templates, %d records\n", report.scenes, report.templates,
                report.records);
}

TEST_F(ContentTest, EveryShippedLevelPlacesAVehicleACameraAndAGoal) {
    for (int n = 1; n <= 9; ++n) {
        const std::string name = "Levels/Level_" + std::to_string(n);
        SCOPED_TRACE(name);
        LogCapture log;
        auto tmpl = Resources::Load(name);
        ASSERT_TRUE(tmpl);
        GameObject* root = Instantiate(tmpl);
        ASSERT_NE(root, nullptr);
        auto* props = root->GetComponent<LevelProperties>();
        ASSERT_NE(props, nullptr);
        EXPECT_TRUE(props->carController);
        EXPECT_TRUE(props->playerPos);
        EXPECT_TRUE(props->cameraPos);
        ASSERT_TRUE(props->endPoint);
        EXPECT_GT(Vector3::Distance(props->playerPos->position(), props->endPoint->position()), 1.0f);
        // Street furniture a car can run into stops it.
        int furniture = 0;
        for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
            const std::string& n = t->gameObject()->name();
            if (n != "LampPost" && n != "Tree" && n != "TrafficLight" && n != "Cone" && n != "Barrier")
                continue;
            ++furniture;
            Transform* holder = n == "Barrier" ? t->parent() : t;
            EXPECT_TRUE(holder->gameObject()->GetComponent<Collider>())
                << n << " at x " << t->position().x << ", z " << t->position().z;
        }
        EXPECT_GT(furniture, 10);
        EXPECT_EQ(log.Count(LogType::Error), 0);
        GameObject::DestroyImmediate(root);
    }
}

TEST_F(ContentTest, LoadingSceneGoesOnToTheGameScene) {
    ASSERT_GE(SceneManager::sceneCountInBuildSettings(), 2);
    EXPECT_EQ(SceneManager::buildScenes()[0].name, "Loading");
    EXPECT_EQ(SceneManager::buildScenes()[1].name, "Game");
    LogCapture log;
    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading");
    // The SDK manager holds the loading bar for its settle time (about 15 s at 60 frames
    // per second), then lets the game scene in and stays.
    Simulate(8.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading");
    Simulate(17.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_NE(GameObject::Find("NimbrilSdkManager"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ContentTest, TheGameSceneKeepsTheCockpitContract) {
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    Step();
    // "Canvas": the wheel's touch area, the joystick on child 1, the tutorial joystick on
    // child 2, then the gear button.
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    ASSERT_GE(canvas->transform()->childCount(), 4);
    EXPECT_TRUE(
        canvas->transform()->GetChild(0)->gameObject()->GetComponent<Tirrel_UISteeringWheelController>());
    EXPECT_TRUE(canvas->transform()->GetChild(1)->gameObject()->GetComponent<Tirrel_UIJoystick>());
    EXPECT_EQ(canvas->transform()->GetChild(2)->name(), "TutorialJoystick");
    LevelManager* manager = LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->steeringWheelController);
    EXPECT_TRUE(manager->gearController);
    EXPECT_TRUE(manager->cameraFollow);
    // Entry 2 of the dashboards is the car's (a vehicle change asks for 2), and the dashboard
    // rides in front of the main camera.
    ASSERT_GE(manager->dashBoards.size(), 3u);
    ASSERT_TRUE(manager->dashBoards[2].dashboard);
    EXPECT_EQ(manager->dashBoards[2].dashboard->name(), "Dashboard_Car");
    EXPECT_TRUE(manager->dashBoards[2].dashboard->transform()->IsChildOf(Camera::main()->transform()));
    EXPECT_TRUE(Camera::main()->GetComponent<CameraBrain>()) << "the main camera has its brain";

    // The cockpit is drawn over the world: the main camera leaves its layer out, and a camera
    // with the same pose draws that layer alone, after the world, on a cleared depth buffer.
    Camera* main = Camera::main();
    EXPECT_FALSE(main->cullingMask.Contains(CockpitView::kLayer));
    auto cameras = Camera::allCameras();
    auto cockpit = std::find_if(cameras.begin(), cameras.end(),
                                [](Camera* c) { return c->cullingMask.Contains(CockpitView::kLayer); });
    ASSERT_NE(cockpit, cameras.end()) << "a camera draws the cockpit";
    EXPECT_GT(cockpit - std::find(cameras.begin(), cameras.end(), main), 0) << "after the main camera";
    EXPECT_EQ((*cockpit)->cullingMask.value, 1 << CockpitView::kLayer);
    EXPECT_EQ((*cockpit)->clearFlags, CameraClearFlags::Depth);
    EXPECT_LT(Vector3::Distance((*cockpit)->transform()->position(), main->transform()->position()), 1e-4f);
    // Every vehicle's dashboard (the trucks' wait inactive until their level) puts itself on
    // that layer when it wakes and lays its controls out for the cockpit camera.
    std::set<GameObject*> dashboards;
    for (const auto& entry : manager->dashBoards) {
        ASSERT_TRUE(entry.dashboard);
        dashboards.insert(entry.dashboard.get());
    }
    EXPECT_EQ(dashboards.size(), 4u) << "the car's and the three trucks'";
    int hookButtons = 0;
    for (GameObject* dash : dashboards) {
        SCOPED_TRACE(dash->name());
        EXPECT_TRUE(dash->GetComponent<CockpitView>());
        auto* layout = dash->GetComponent<DashboardLayout>();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->camera.get(), *cockpit);
        if (layout->hookButton) {
            auto* button = layout->hookButton->gameObject()->GetComponent<DashButton>();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->_camera.get(), *cockpit) << "the hook button follows its model on screen";
            ++hookButtons;
        }
        EXPECT_EQ(dash->GetComponent<CameraViewSetting>()->mainCamera.get(), *cockpit);
        bool wasActive = dash->activeSelf();
        dash->SetActive(true);
        int parts = 0;
        for (MeshRenderer* r : dash->GetComponentsInChildren<MeshRenderer>(true)) {
            SCOPED_TRACE(r->gameObject()->name());
            EXPECT_EQ(r->gameObject()->layer(), CockpitView::kLayer);
            EXPECT_FALSE(r->receiveShadows);
            ++parts;
        }
        EXPECT_GE(parts, 6) << "the wheel, the lever with its lamps, the cluster, the panel";
        dash->SetActive(wasActive);
    }
    EXPECT_EQ(hookButtons, 1) << "the crane's";
    // The shipped car is played from the cockpit.
    auto* car = manager->currentCarController.get();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->useTouchControls);
    EXPECT_TRUE(car->GetComponent<CarText>());
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

} // namespace
