// Headless fixture with the tween system installed, and small helpers shared by the tween tests.
#pragma once

#include "tests/support/EngineTest.h"

#include "engine/core/Register.h"
#include "engine/tween/Register.h"
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>
#include <vector>

// Builds the engine for the tween tests by registering the core and tween types and installing the
// tween subsystem through two overrides of the base fixture. Tests then place objects with
// MakeObject, advance frames and compare positions with Vec3Near through its macro.
class TweenTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        engine::RegisterCoreTypes();
        engine::RegisterTweenTypes();
    }
    void InstallSubsystems(engine::Engine& e) override { engine::InstallTweens(e); }

    engine::Transform* MakeObject(const std::string& name, engine::Vector3 position = {}) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go->transform();
    }

    std::vector<std::string> log;
};

/// Componentwise comparison with a tolerance, printing both vectors on failure.
inline ::testing::AssertionResult Vec3Near(engine::Vector3 a, engine::Vector3 b, float tol) {
    // The tolerance is inclusive and applies to each axis alone: with tol 0.5, vectors 0.5 apart
    // on all three axes pass, though their distance is about 0.87.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}
#define EXPECT_VEC3_NEAR(a, b, tol) EXPECT_TRUE(Vec3Near((a), (b), (tol)))
