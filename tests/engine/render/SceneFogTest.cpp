// SceneFog: turns the scene's fog on while enabled, into the horizon colour, and puts the
// previous settings back when disabled.
#include "engine/render/SceneFog.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

class SceneFogTest : public rendertest::RenderTest {};

TEST_F(SceneFogTest, FogsIntoTheHorizonWhileEnabledAndRestoresWhatWasThere) {
    RenderSettings& rs = RenderSettings::current(); // fresh with each test's engine
    rs.horizonColor = {0.7f, 0.8f, 0.9f, 1};
    rs.fogStartDistance = 11;
    GameObject* go = GameObject::Create("Look");
    auto* fog = go->AddComponent<SceneFog>();
    fog->SetEnabled(false);
    fog->fogStartDistance = 80;
    fog->fogEndDistance = 40; // before its start: kept a metre past it
    fog->SetEnabled(true);
    Step();
    EXPECT_TRUE(rs.fog);
    EXPECT_EQ(rs.fogMode, FogMode::Linear);
    EXPECT_EQ(rs.fogColor, Color(0.7f, 0.8f, 0.9f, 1));
    EXPECT_EQ(rs.fogStartDistance, 80);
    EXPECT_EQ(rs.fogEndDistance, 81);

    fog->SetEnabled(false);
    Step();
    EXPECT_FALSE(rs.fog);
    EXPECT_EQ(rs.fogStartDistance, 11);

    fog->matchHorizon = false;
    fog->fogColor = Color::red();
    fog->SetEnabled(true);
    Step();
    EXPECT_EQ(rs.fogColor, Color::red());
    GameObject::DestroyImmediate(go);
    EXPECT_FALSE(rs.fog) << "destroying the component restores the settings too";
}
