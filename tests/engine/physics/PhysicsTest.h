// The physics test fixture: a headless engine with the physics world installed, a large
// static ground box whose top is at y = 0, and helpers to build bodies.
#pragma once

#include "engine/core/Register.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

namespace testsupport {

class PhysicsTest : public EngineTest {
protected:
    void RegisterTypes() override {
        EngineTest::RegisterTypes();
        engine::RegisterPhysicsTypes();
    }
    void InstallSubsystems(engine::Engine& e) override { engine::InstallPhysics(e); }

    /// A static box 2 km wide whose top face is at height y.
    engine::BoxCollider* AddGround(float y = 0.0f, int layer = 0) {
        auto* go = engine::GameObject::Create("Ground");
        go->SetLayer(layer);
        go->transform()->SetPosition({0, y - 0.5f, 0});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {2000, 1, 2000};
        return box;
    }

    /// A dynamic (or kinematic) box of the given size and mass at a position.
    engine::Rigidbody* AddBox(engine::Vector3 position, engine::Vector3 size = engine::Vector3::one(),
                              float mass = 1.0f, bool kinematic = false) {
        auto* go = engine::GameObject::Create("Box");
        go->transform()->SetPosition(position);
        go->AddComponent<engine::BoxCollider>()->size = size;
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->mass = mass;
        rb->isKinematic = kinematic;
        return rb;
    }

    /// Runs fixed steps directly: n frames of exactly one fixed step each.
    void FixedSteps(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(engine::Time::fixedDeltaTime());
    }
};

} // namespace testsupport
