// The screen fade: when the screen is dark, when the swapped objects and callbacks change,
// when it clears, and that the panel takes the pointer exactly while it covers the screen.
#include "app/GameModules.h"
#include "core/fade/FadeSystem.h"
#include "tests/support/GameTest.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class FadeTest : public testsupport::GameTest {
protected:
    /// A canvas with a full-screen button image behind a full-screen fade panel (authored
    /// dark grey and opaque) and the fade system on the panel's parent.
    FadeSystem* MakeFade(float speed) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        Stretch(GameObject::Create("Behind", canvas->transform()))->AddComponent<Image>();
        GameObject* holder = Stretch(GameObject::Create("Fade", canvas->transform()));
        panel = Stretch(GameObject::Create("Panel", holder->transform()))->AddComponent<Image>();
        panel->color = Color(0.2f, 0.2f, 0.2f, 1.0f);
        panel->raycastTarget = false;
        auto* fade = holder->AddComponent<FadeSystem>();
        fade->_fadeSpeed = speed;
        fade->Init();
        return fade;
    }
    static GameObject* Stretch(GameObject* go) {
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        return go;
    }
    /// The element a tap at the screen's centre reaches.
    static std::string Tapped() {
        auto hits = EventSystem::RaycastAll({270, 480});
        return hits.empty() ? "" : hits.front().gameObject->name();
    }
    /// Runs game time up to t seconds after the fade started.
    void At(float t) {
        Simulate(t - _elapsed);
        _elapsed = t;
    }

    Image* panel = nullptr;
    float _elapsed = 0.0f;
};

TEST_F(FadeTest, InitClearsThePanelAndKeepsItsColour) {
    FadeSystem* fade = MakeFade(1.0f);
    EXPECT_EQ(panel->color, Color(0.2f, 0.2f, 0.2f, 0.0f));
    EXPECT_EQ(fade->_panel.get(), panel) << "found below the manager";
    EXPECT_EQ(Tapped(), "Behind");
}

TEST_F(FadeTest, FadeDarkensSwapsWaitsAndClearsAtItsSpeed) {
    // Each row: the fade speed. A fade takes speed + 0.5 + speed seconds.
    for (float s : {1.0f, 0.2f}) {
        SCOPED_TRACE("speed " + std::to_string(s));
        Restart();
        _elapsed = 0.0f;
        FadeSystem* fade = MakeFade(s);
        GameObject* a = GameObject::Create("A");
        GameObject* b = GameObject::Create("B");
        b->SetActive(false);
        fade->Fade(a, b);
        Step();
        EXPECT_EQ(Tapped(), "Panel") << "touches are swallowed from the start";

        At(s - 0.05f);
        EXPECT_LT(panel->color.a, 1.0f);
        EXPECT_GT(panel->color.a, 0.5f);
        EXPECT_TRUE(a->activeSelf()) << "still in sight";
        At(s + 0.05f);
        EXPECT_EQ(panel->color.a, 1.0f);
        EXPECT_FALSE(a->activeSelf());
        EXPECT_TRUE(b->activeSelf());
        At(s + 0.45f);
        EXPECT_EQ(panel->color.a, 1.0f) << "the pause";
        At(s + 0.5f + s * 0.5f);
        EXPECT_GT(panel->color.a, 0.0f);
        EXPECT_LT(panel->color.a, 1.0f);
        EXPECT_EQ(Tapped(), "Panel");
        At(2.0f * s + 0.55f);
        EXPECT_EQ(panel->color.a, 0.0f);
        EXPECT_EQ(Tapped(), "Behind");
    }
}

TEST_F(FadeTest, FadeWithNothingToSwapOnlyDarkensAndClears) {
    FadeSystem* fade = MakeFade(0.2f);
    std::vector<float> seen;
    fade->Fade(nullptr, nullptr);
    At(0.25f);
    EXPECT_EQ(panel->color.a, 1.0f);
    At(1.0f);
    EXPECT_EQ(panel->color.a, 0.0f);
    EXPECT_EQ(Tapped(), "Behind");
    // The callback form runs its action once, when the screen is dark.
    fade->Fade([&] { seen.push_back(panel->color.a); }, 0.1f);
    _elapsed = 0.0f;
    At(1.0f);
    EXPECT_EQ(seen, std::vector<float>{1.0f});
}

TEST_F(FadeTest, FadeInStaysDarkUntilFadeOutWhoseCallbackRunsBeforeTouchesPass) {
    FadeSystem* fade = MakeFade(0.5f);
    std::vector<std::string> events;
    fade->FadeIn([&] { events.push_back("in at " + std::to_string(panel->color.a)); });
    At(0.6f);
    At(3.0f);
    EXPECT_EQ(events, std::vector<std::string>{"in at " + std::to_string(1.0f)});
    EXPECT_EQ(Tapped(), "Panel") << "dark and blocking until cleared";
    fade->FadeOut([&] { events.push_back("out, blocking " + Tapped()); });
    At(3.6f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "out, blocking Panel");
    EXPECT_EQ(panel->color.a, 0.0f);
    EXPECT_EQ(Tapped(), "Behind");
}

TEST_F(FadeTest, SplashClearsAfterItsDelayAndAPausedClockHoldsAFade) {
    FadeSystem* fade = MakeFade(0.5f);
    panel->color.a = 1.0f;
    panel->raycastTarget = true;
    fade->Splash();
    At(0.2f);
    EXPECT_EQ(panel->color.a, 1.0f) << "waits 0.25 s first";
    At(0.8f);
    EXPECT_EQ(panel->color.a, 0.0f);
    EXPECT_EQ(Tapped(), "Behind");

    fade->FadeIn();
    Simulate(0.2f);
    float held = panel->color.a;
    EXPECT_GT(held, 0.0f);
    Time::SetTimeScale(0.0f);
    Simulate(1.0f);
    EXPECT_EQ(panel->color.a, held);
    Time::SetTimeScale(1.0f);
    Simulate(0.5f);
    EXPECT_EQ(panel->color.a, 1.0f);
}

} // namespace
