// The headless render fixture: an engine with the render, scene and core types registered
// (and those of the player car, which the RenderCheck scene shows)
// and the null renderer installed at a 540 × 960 screen.
#pragma once

#include "core/singletons/Register.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Register.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Register.h"
#include "tests/support/EngineTest.h"
#include "vehicles/car/Register.h"
#include "vehicles/guidance/Register.h"
#include "world/objectives/Register.h"

namespace rendertest {

class RenderTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        engine::RegisterCoreTypes();
        engine::RegisterSceneTypes();
        engine::RegisterRenderTypes();
        // The RenderCheck scene holds the player car's template.
        engine::RegisterPhysicsTypes();
        engine::RegisterAudioTypes();
        RegisterCarTypes();
        RegisterSingletonTypes();
        RegisterGuidanceTypes();
        RegisterObjectiveTypes();
    }
    void InstallSubsystems(engine::Engine& e) override {
        engine::RenderOptions o;
        o.headless = true;
        o.width = 540;
        o.height = 960;
        engine::InstallRender(e, o);
    }
};

} // namespace rendertest
