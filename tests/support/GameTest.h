// GameTest: the engine fixture with every game type registered and the game's modules installed
// headless, as `cockpit-city --headless` starts them. Tests using it link cockpit_app.
#pragma once

#include "app/GameModules.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace testsupport {

class GameTest : public EngineTest {
protected:
    void RegisterTypes() override { cockpit::RegisterAllTypes(); }
    void InstallSubsystems(engine::Engine& e) override {
        cockpit::ModuleOptions o;
        o.headless = true;
        ASSERT_TRUE(cockpit::InstallModules(e, o));
    }
};

} // namespace testsupport
