// The game scene, headless with the null sound device, and shortcuts to its settings panel,
// sound manager and the sounds that played.
#pragma once

#include "app/GameModules.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "game/settings/SettingsGameManager.h"
#include "game/settings/SoundManager.h"
#include "tests/support/GameTest.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace settingstest {

class GameSceneTest : public testsupport::GameTest {
protected:
    /// Loads the game scene at the first level and lets it start.
    void LoadGame() {
        SaveData::Instance().Level = 0;
        SaveSystem::SaveProgress();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(1));
        Step(3);
        settings = engine::GameObject::FindObjectOfType<SettingsGameManager>();
        sound = SoundManager::instance();
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(sound, nullptr);
    }
    static void Click(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        button->Press();
    }
    /// The clips started on the object named source since the log was last cleared.
    static std::vector<std::string> Played(const std::string& source) {
        std::vector<std::string> clips;
        for (const auto& r : engine::Audio::playLog())
            if (r.source == source) clips.push_back(r.clip);
        return clips;
    }

    SettingsGameManager* settings = nullptr;
    SoundManager* sound = nullptr;
};

} // namespace settingstest
