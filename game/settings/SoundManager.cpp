/*
 * Plays effects by looking their names up in a list, and controls the music through its source's
 * mute, so that turning it back on does not restart the track.
 */
#include "game/settings/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

#include <algorithm>

void SoundManager::Awake() {
    // A manager of an earlier scene that has been destroyed counts as none.
    if (!_instance) _instance = engine::Ref<SoundManager>(this);
}

void SoundManager::Start() {
    if (BGAudioSource) BGAudioSource->SetEnabled(true);
    PlayBGSound();
}

void SoundManager::PlaySFXSound(std::string_view name) {
    if (!canPlaySFX) return;
    auto entry = std::find_if(soundsContainer.begin(), soundsContainer.end(),
                              [&](const Sounds& s) { return s.name == name; });
    // An entry without a clip, or a missing effects source, is handled like an unknown name. Each
    // name is remembered once warned about, so repeated calls do not flood the log.
    if (entry == soundsContainer.end() || !entry->clip || !SFXAudioSource) {
        if (std::find(_reported.begin(), _reported.end(), name) == _reported.end()) {
            _reported.emplace_back(name);
            engine::Debug::LogWarning("SoundManager '" + this->name() + "': no sound '" + std::string(name) +
                                      "' to play");
        }
        return;
    }
    SFXAudioSource->PlayOneShot(entry->clip, 1.0f);
}

void SoundManager::PlayBGSound() {
    if (BGAudioSource) BGAudioSource->mute = !canPlayBg;
}
