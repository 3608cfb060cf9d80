// AudioManager: the toolkit's sound output, a singleton manager. Plays effects by an
// enumerated name (SFX) on one source and the background music on another, and applies the
// music and effect switches kept in SaveData. Its switches are separate from the game
// scene's SoundManager, which keeps its own in the preference store.
#pragma once

#include "core/singletons/Singleton.h"

#include "engine/core/EnumNames.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

/// The toolkit's named effects; the value is the index into AudioManager::_sfxClips.
CC_ENUM(SFX, Click, Spawn, GameStart, GameWin, GameLose);

/// The clip of one SFX value.
class SFXClip {
public:
    SFXClip() = default;
    explicit SFXClip(SFX sfx) : _sfx(sfx) {}

    SFX sfx() const { return _sfx; }
    const std::shared_ptr<engine::AudioClip>& Clip() const { return _clip; }

    SFX _sfx = SFX::Click;
    std::shared_ptr<engine::AudioClip> _clip;
};

class AudioManager final : public Quellin::Core::Singletons::Singleton<AudioManager> {
public:
    engine::Ref<engine::AudioSource> _bgSource;
    engine::Ref<engine::AudioSource> _sfxSource;
    /// The background track StartGame plays on a loop.
    std::shared_ptr<engine::AudioClip> _bgMusic;
    /// Entry i is the clip of the SFX value i.
    std::vector<SFXClip> _sfxClips;

    /// Registers, then applies the saved music and effect switches.
    void Init() override;
    /// true unmutes, false mutes the music source (the track runs on while muted).
    void SetBGSetting(bool Toggle);
    /// true unmutes, false mutes the effects source.
    void SetSFXSetting(bool Toggle);
    /// Plays the clip of sfx once at volume (0..1). A value without a clip is reported once.
    void PlaySFX(SFX sfx, float volume);
    /// Plays clip once at volume on the effects source.
    void PlaySFX(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    /// Starts _bgMusic on a loop unless the music source already plays.
    void StartGame();
    /// Stops the music.
    void GameEnd();

private:
    std::vector<SFX> _reported;
};
