// The guidance fixture: the headless UI fixture with tweens, render, vcam, spline, the
// singleton, car, dashboard and guidance types, clean event hubs, and a main camera with a
// brain at the origin looking along +Z.
#pragma once

#include "tests/engine/ui/UiTest.h"

#include "core/singletons/Register.h"
#include "game/events/EventsManager.h"
#include "game/events/InGameEventsManager.h"
#include "game/levels/Register.h"
#include "vehicles/car/Register.h"
#include "vehicles/dashboard/Register.h"
#include "vehicles/guidance/Register.h"

#include "engine/audio/Audio.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/spline/Register.h"
#include "engine/tween/Register.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/Register.h"

namespace guidetest {

// Gives a test a UI world in which vehicle, camera and guidance components can be created and
// stepped. RegisterTypes, InstallSubsystems and SetUp run the base version first and then add
// their own part. A derived fixture that overrides SetUp has to call this one before it uses the
// canvas, camera or brain, because those pointers are null until then.
class GuidanceTest : public uitest::UiTest {
protected:
    void RegisterTypes() override {
        UiTest::RegisterTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterAudioTypes();
        engine::RegisterRenderTypes();
        engine::RegisterTweenTypes();
        engine::RegisterVirtualCameraTypes();
        engine::RegisterSplineTypes();
        RegisterSingletonTypes();
        RegisterLevelTypes();
        RegisterCarTypes();
        RegisterDashboardTypes();
        RegisterGuidanceTypes();
    }
    void InstallSubsystems(engine::Engine& e) override {
        UiTest::InstallSubsystems(e);
        engine::InstallTweens(e);
    }
    void SetUp() override {
        UiTest::SetUp();
        // The hubs are reached through static calls and shared between tests, so a handler left
        // over from an earlier test could otherwise react here.
        InGameEventsManager::ClearAll();
        EventsManager::ClearAll();
        canvas = MakeCanvas();
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        brain = cam->AddComponent<engine::CameraBrain>();
    }
    void TearDown() override {
        // The time scale is global too; a test that slowed or stopped time would otherwise pass
        // that on to the next.
        engine::Time::SetTimeScale(1.0f);
        UiTest::TearDown();
        InGameEventsManager::ClearAll();
        EventsManager::ClearAll();
    }

    engine::Canvas* canvas = nullptr;
    engine::Camera* camera = nullptr;
    engine::CameraBrain* brain = nullptr;
};

} // namespace guidetest
