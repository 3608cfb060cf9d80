/*
 * Plays effects and music on two separate sources, so each can be muted without the other. Init
 * copies the saved switches to the sources; later changes arrive through SetBGSetting and
 * SetSFXSetting. A missing source turns the calls that need it into no-ops.
 */
#include "core/settings/AudioManager.h"

#include "core/save/SaveData.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <string>

void AudioManager::Init() {
    Singleton::Init();
    if (InstanceNotSelf()) return;
    SetBGSetting(SaveData::Instance().Music);
    SetSFXSetting(SaveData::Instance().SFX);
}

void AudioManager::SetBGSetting(bool Toggle) {
    if (_bgSource) _bgSource->mute = !Toggle;
}

void AudioManager::SetSFXSetting(bool Toggle) {
    if (_sfxSource) _sfxSource->mute = !Toggle;
}

void AudioManager::PlaySFX(SFX sfx, float volume) {
    size_t i = size_t(sfx);
    if (i >= _sfxClips.size() || !_sfxClips[i].Clip()) {
        // _reported limits the warning to one per value. With two clips listed, GameWin (index 3)
        // is reported by name on its first call and skipped silently afterwards.
        if (std::find(_reported.begin(), _reported.end(), sfx) == _reported.end()) {
            _reported.push_back(sfx);
            std::string label = std::to_string(i);
            for (const auto& entry : EnumNames(sfx))
                if (entry.value == sfx) label = std::string(entry.name);
            engine::Debug::LogWarning("AudioManager: no clip for SFX " + label + " (" +
                                      std::to_string(_sfxClips.size()) + " clips listed)");
        }
        return;
    }
    PlaySFX(_sfxClips[i].Clip(), volume);
}

void AudioManager::PlaySFX(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (!_sfxSource || !clip) return;
    _sfxSource->PlayOneShot(clip, volume);
}

void AudioManager::StartGame() {
    // A repeated call must not restart a track that is already playing.
    if (!_bgSource || _bgSource->isPlaying()) return;
    _bgSource->clip = _bgMusic;
    _bgSource->loop = true;
    _bgSource->Play();
}

void AudioManager::GameEnd() {
    if (_bgSource) _bgSource->Stop();
}
