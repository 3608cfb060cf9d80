// Every shipped scene, template and settings record under assets/ loads without an error,
// and the shipped start-up path (loading scene, then the game scene) runs.
//
// Content uses the types of many folders: each folder's registration function (and asset
// loaders) must be called in RegisterAllTypes below, with the folder's library added to
// this test's DEPS.
#include "core/save/Register.h"
#include "core/singletons/Register.h"
#include "engine/audio/Audio.h"
#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ContentCheck.h"
#include "engine/scene/Register.h"
#include "engine/scene/SceneManager.h"
#include "engine/spline/Register.h"
#include "engine/tween/Register.h"
#include "game/levels/Register.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

namespace {

using namespace engine;

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterSceneTypes();
    RegisterInputTypes();
    RegisterTweenTypes();
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterSplineTypes();
    ::RegisterSingletonTypes();
    ::RegisterSaveTypes();
    ::RegisterLevelTypes();
}

class ContentTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override { RegisterAllTypes(); }
};

TEST_F(ContentTest, EveryShippedSceneTemplateAndRecordLoads) {
    ContentReport report = CheckContent();
    std::string all;
    for (auto& e : report.errors) all += e + "\n";
    EXPECT_TRUE(report.errors.empty()) << all;
    EXPECT_GE(report.scenes, 2);
    std::printf("checked %d scenes, %d templates, %d records\n", report.scenes, report.templates, report.records);
}

TEST_F(ContentTest, LoadingSceneGoesOnToTheGameScene) {
    ASSERT_GE(SceneManager::sceneCountInBuildSettings(), 2);
    EXPECT_EQ(SceneManager::buildScenes()[0].name, "Loading");
    EXPECT_EQ(SceneManager::buildScenes()[1].name, "Game");
    LogCapture log;
    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading");
    Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

} // namespace
