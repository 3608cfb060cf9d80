// Onboarding hints: sets shown on request and hidden by the next press, and the shipped hint
// sets of the first levels in the real game scene.
#include "app/GameModules.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "game/levels/LevelManager.h"
#include "game/onboarding/OnboardingManager.h"
#include "tests/support/GameTest.h"

#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class OnboardingTest : public testsupport::GameTest {
protected:
    /// A manager with five sets of two hint objects each, all hidden.
    OnboardingManager* MakeManager() {
        auto* m = GameObject::Create("Onboarding")->AddComponent<OnboardingManager>();
        for (int i = 0; i < 5; ++i) {
            Tutorials set;
            for (int k = 0; k < 2; ++k) {
                GameObject* hint = GameObject::Create("Hint" + std::to_string(i) + "_" + std::to_string(k));
                hint->SetActive(false);
                set.objects.emplace_back(hint);
            }
            m->tutorials.push_back(set);
        }
        return m;
    }
    /// The sets whose objects all show; a set half shown is a failure of its own.
    static std::vector<int> Shown(const OnboardingManager& m) {
        std::vector<int> shown;
        for (size_t i = 0; i < m.tutorials.size(); ++i) {
            int on = 0;
            for (auto& o : m.tutorials[i].objects)
                on += o->activeSelf() ? 1 : 0;
            EXPECT_TRUE(on == 0 || on == int(m.tutorials[i].objects.size())) << "set " << i << " half shown";
            if (on > 0) shown.push_back(int(i));
        }
        return shown;
    }
    /// A tap: down in one frame, up in the next.
    void Press() {
        ScriptedInput::PointerDown({270, 600});
        Step();
        ScriptedInput::PointerUp({270, 600});
        Step();
    }
};

TEST_F(OnboardingTest, ASetShowsUntilTheNextPressAndOnlyTheLastSetIsHidden) {
    OnboardingManager* m = MakeManager();
    Step();
    m->ActiveTutorial(1);
    Step(3);
    EXPECT_EQ(Shown(*m), std::vector<int>{1}) << "no press: the set stays";
    Press();
    EXPECT_TRUE(Shown(*m).empty());
    EXPECT_FALSE(m->isActive);

    // Two sets before any press (the crane's 3, then 4): the press hides only the later one.
    m->ActiveTutorial(3);
    m->ActiveTutorial(4);
    Step();
    EXPECT_EQ(Shown(*m), (std::vector<int>{3, 4}));
    Press();
    EXPECT_EQ(Shown(*m), std::vector<int>{3});

    // A press while nothing shows changes nothing.
    Press();
    EXPECT_EQ(Shown(*m), std::vector<int>{3});
}

TEST_F(OnboardingTest, TheTapThatAskedForASetDoesNotHideIt) {
    OnboardingManager* m = MakeManager();
    Step();
    // Gameplay reacts to a tap in the same frame as the manager sees it (the crane's controls
    // switching over): the set must survive that tap and go with the next one.
    ScriptedInput::PointerDown({50, 50});
    ScriptedInput::Queue(InputAction::Call([m] { m->ActiveTutorial(2); }));
    Step();
    ScriptedInput::PointerUp({50, 50});
    Step();
    EXPECT_EQ(Shown(*m), std::vector<int>{2});
    Press();
    EXPECT_TRUE(Shown(*m).empty());
}

TEST_F(OnboardingTest, AnUnknownSetIsReportedAndShowsNothing) {
    OnboardingManager* m = MakeManager();
    Step();
    LogCapture log;
    m->ActiveTutorial(9);
    m->ActiveTutorial(-1);
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_FALSE(m->isActive);
    Press();
    EXPECT_TRUE(Shown(*m).empty());
}

TEST_F(OnboardingTest, TheFirstThreeLevelsShowTheirHintsOverTheMenuUntilPlay) {
    // Each row: the saved position and the hint set it shows (its level record's index).
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("position " + std::to_string(level));
        SaveData::Instance().Level = level;
        SaveSystem::SaveProgress();
        ASSERT_TRUE(SceneManager::LoadSceneNow(1));
        Step(3);
        OnboardingManager* m = OnboardingManager::Instance();
        ASSERT_NE(m, nullptr);
        ASSERT_GE(m->tutorials.size(), 5u) << "sets 0-2 for the first levels, 3-4 for the crane";
        EXPECT_EQ(Shown(*m), std::vector<int>{level});
        for (auto& hint : m->tutorials[size_t(level)].objects)
            EXPECT_GT(hint->transform()->childCount(), 0) << hint->name() << " holds its hand, arrow or text";
        auto* play = GameObject::Find("PlayButton");
        ASSERT_NE(play, nullptr);
        play->GetComponent<Button>()->Press();
        Press();
        EXPECT_TRUE(Shown(*m).empty());
    }
}

} // namespace
