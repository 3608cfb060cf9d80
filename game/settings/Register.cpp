/*
 * Describes the sound manager and the settings panel to the type registry, so that scene data can
 * fill their fields and events can call their methods by name. The Sounds record comes first, as
 * the element type of SoundManager's effect list.
 */
#include "game/settings/Register.h"

#include "game/settings/SettingsGameManager.h"
#include "game/settings/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

void RegisterSettingsTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Record<Sounds>("Sounds").CC_FIELD(Sounds, name).CC_FIELD(Sounds, clip);
    // PlayBGSound is the one method offered by name. The instance reference and the list of names
    // already reported are left out, as they are run-time state.
    r.Component<SoundManager, engine::MonoBehaviour>("SoundManager")
        .CC_FIELD(SoundManager, canPlayBg)
        .CC_FIELD(SoundManager, canPlaySFX)
        .CC_FIELD(SoundManager, canPlayHaptic)
        .CC_FIELD(SoundManager, BGAudioSource)
        .CC_FIELD(SoundManager, SFXAudioSource)
        .CC_FIELD(SoundManager, soundsContainer)
        .Method("PlayBGSound", &SoundManager::PlayBGSound);
    using S = SettingsGameManager;
    // S only shortens the chain; the type is still registered under its full name, which is the
    // string that stored data must match.
    r.Component<S, engine::MonoBehaviour>("SettingsGameManager")
        .CC_FIELD(S, panel)
        .CC_FIELD(S, musicOn)
        .CC_FIELD(S, musicOff)
        .CC_FIELD(S, sfxOn)
        .CC_FIELD(S, sfxOff)
        .CC_FIELD(S, hepticOn)
        .CC_FIELD(S, hepticOff)
        .CC_FIELD(S, BgMusicButton)
        .CC_FIELD(S, SFXButton)
        .CC_FIELD(S, hepticButton)
        .CC_FIELD(S, settingsButton)
        .CC_FIELD(S, settingsCloseButton)
        .CC_FIELD(S, privacyButton)
        .CC_FIELD(S, clicked)
        .CC_FIELD(S, counter)
        .CC_FIELD(S, isPanelShowing)
        .Method("OnClickSettingButton", &S::OnClickSettingButton)
        .Method("HideSettingsPanel", &S::HideSettingsPanel)
        .Method("BGMusicToggler", &S::BGMusicToggler)
        .Method("SFXToggler", &S::SFXToggler)
        .Method("HapticToggler", &S::HapticToggler)
        .Method("SetTogglerStatusOnStart", &S::SetTogglerStatusOnStart)
        .Method("OpenPrivacyPanel", &S::OpenPrivacyPanel);
}
