// Headless engine with the whole game's types and subsystems (null sound device), and small
// builders for the toolkit's audio manager and buttons.
#pragma once

#include "app/GameModules.h"
#include "core/settings/AudioManager.h"
#include "tests/support/GameTest.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace toolkittest {

class ToolkitTest : public testsupport::GameTest {
protected:
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 0.2f) {
        return engine::AudioClip::Create(name, std::vector<float>(size_t(44100 * seconds), 0.1f), 1, 44100);
    }
    /// An audio manager with a music and an effects source, a track and a clip for Click and
    /// Spawn; initialised.
    AudioManager* MakeAudio() {
        engine::GameObject* go = engine::GameObject::CreateSuspended("Audio");
        auto* audio = go->AddComponent<AudioManager>();
        auto* bg = engine::GameObject::Create("Music", go->transform())->AddComponent<engine::AudioSource>();
        auto* sfx =
            engine::GameObject::Create("Effects", go->transform())->AddComponent<engine::AudioSource>();
        bg->playOnAwake = sfx->playOnAwake = false;
        audio->_bgSource = engine::Ref<engine::AudioSource>(bg);
        audio->_sfxSource = engine::Ref<engine::AudioSource>(sfx);
        audio->_bgMusic = Clip("Track", 2.0f);
        audio->_sfxClips = {SFXClip(SFX::Click), SFXClip(SFX::Spawn)};
        audio->_sfxClips[0]._clip = Clip("Click");
        audio->_sfxClips[1]._clip = Clip("Spawn");
        go->Resume();
        audio->Init();
        return audio;
    }
    static engine::Button* MakeButton(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }
    /// The clips started on the object named source.
    static std::vector<std::string> Played(const std::string& source) {
        std::vector<std::string> clips;
        for (const auto& r : engine::Audio::playLog())
            if (r.source == source) clips.push_back(r.clip);
        return clips;
    }
};

} // namespace toolkittest
