// The car test fixture: physics, scripted input and null audio installed, the car template
// loaded, and the dashboard controls the controller reads in touch mode.
#pragma once

#include "tests/engine/physics/PhysicsTest.h"

#include "core/singletons/Register.h"
#include "vehicles/car/CorvaneCarController.h"
#include "vehicles/car/Register.h"
#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"
#include "vehicles/guidance/Register.h"
#include "world/objectives/Register.h"

#include "engine/audio/Audio.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Register.h"
#include "engine/scene/Resources.h"

namespace testsupport {

class CarTest : public PhysicsTest {
protected:
    void RegisterTypes() override {
        PhysicsTest::RegisterTypes();
        engine::RegisterSceneTypes();
        engine::RegisterInputTypes();
        engine::RegisterAudioTypes();
        engine::RegisterRenderTypes();
        RegisterCarTypes();
        // The car template carries its text bubble, guide line and boundary detector.
        RegisterSingletonTypes();
        RegisterGuidanceTypes();
        RegisterObjectiveTypes();
    }
    void InstallSubsystems(engine::Engine& e) override {
        PhysicsTest::InstallSubsystems(e);
        engine::InstallInput(e, engine::InputBackend::Scripted);
        engine::InstallAudio(e, engine::AudioBackend::Null);
    }

    /// The shipped car at a position on flat ground, facing +Z.
    CorvaneCarController* SpawnCar(engine::Vector3 position = {0, 0.1f, 0}, bool touch = false) {
        auto tmpl = engine::Resources::Load("Vehicles/Car");
        EXPECT_TRUE(tmpl) << "Vehicles/Car loads";
        if (!tmpl) return nullptr;
        engine::GameObject* car = engine::Instantiate(tmpl);
        car->transform()->SetPosition(position);
        auto* c = car->GetComponent<CorvaneCarController>();
        c->useTouchControls = touch;
        return c;
    }

    /// A steering wheel and a gear in the scene (before the car starts).
    void AddDashboard() {
        auto* go = engine::GameObject::Create("Dashboard");
        wheel = go->AddComponent<Tirrel_UISteeringWheelController>();
        gear = go->AddComponent<GearController>();
    }

    /// The car's forward speed in km/h.
    static float ForwardKmh(const CorvaneCarController* c) {
        return c->transform()->InverseTransformDirection(c->carRigidbody->velocity()).z * 3.6f;
    }

    static void Hold(engine::KeyCode k) { engine::ScriptedInput::PressKey(k); }
    static void Release(engine::KeyCode k) { engine::ScriptedInput::ReleaseKey(k); }

    Tirrel_UISteeringWheelController* wheel = nullptr;
    GearController* gear = nullptr;
};

} // namespace testsupport
