// The dashboard fixture: the headless UI fixture (540 × 960 screen, canvas scale 0.5, scripted
// pointer) with tweens, the level and dashboard types, clean event hubs, a camera at the
// origin looking along +Z, and helpers that build the touch areas the way a dashboard scene
// does and move the finger around them.
#pragma once

#include "tests/engine/ui/UiTest.h"

#include "game/events/EventsManager.h"
#include "game/events/InGameEventsManager.h"
#include "game/levels/Register.h"
#include "vehicles/dashboard/Register.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Register.h"
#include "engine/ui/EventTrigger.h"

#include <cmath>
#include <vector>

namespace dashtest {

class DashboardTest : public uitest::UiTest {
protected:
    void RegisterTypes() override {
        UiTest::RegisterTypes();
        engine::RegisterRenderTypes();
        engine::RegisterTweenTypes();
        RegisterLevelTypes();
        RegisterDashboardTypes();
    }
    void InstallSubsystems(engine::Engine& e) override {
        UiTest::InstallSubsystems(e);
        engine::InstallTweens(e);
    }
    void SetUp() override {
        UiTest::SetUp();
        InGameEventsManager::ClearAll();
        EventsManager::ClearAll();
        canvas = MakeCanvas();
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        UiTest::TearDown();
        InGameEventsManager::ClearAll();
        EventsManager::ClearAll();
    }

    /// The wheel's touch area: an image with an event trigger, 300 canvas units (150 pixels)
    /// across, centred on the screen (270, 480).
    Tirrel_UISteeringWheelController* MakeWheel() {
        engine::Image* image = MakeImage("SteeringWheel", canvas->transform(), {0, 0}, {300, 300});
        image->gameObject()->AddComponent<engine::EventTrigger>();
        return image->gameObject()->AddComponent<Tirrel_UISteeringWheelController>();
    }

    /// The screen point at a bearing (degrees clockwise from screen up) and a distance from
    /// the screen centre.
    engine::Vector2 AtBearing(float bearing, float radius = 60.0f) const {
        float b = bearing * engine::Mathf::Deg2Rad;
        return centre + engine::Vector2(std::sin(b), std::cos(b)) * radius;
    }

    /// Presses at bearing `from` and drags around the centre to bearing `to` in steps of at
    /// most 10 degrees, one frame per step; the finger stays down.
    void DragAround(float from, float to) {
        Down(AtBearing(from));
        int steps = int(std::ceil(std::fabs(to - from) / 10.0f));
        for (int i = 1; i <= steps; ++i)
            Move(AtBearing(from + (to - from) * float(i) / float(steps)));
    }

    engine::Canvas* canvas = nullptr;
    engine::Camera* camera = nullptr;
    const engine::Vector2 centre{270, 480};
};

/// Records the values a bool event hands to its listeners.
struct BoolRecorder {
    std::vector<bool> values;
    void On(bool v) { values.push_back(v); }
};

} // namespace dashtest
