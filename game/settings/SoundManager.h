// SoundManager: the game scene's sound output. Plays the interface effects by name on one
// source and mutes the background music on another; the switches (canPlayBg, canPlaySFX) are
// set by SettingsGameManager from the player's preferences.
//
// The first SoundManager to wake while none is live registers as instance(); a later one
// leaves it in place.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

/// One named effect.
struct Sounds {
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
};

class SoundManager : public engine::MonoBehaviour {
public:
    /// The registered sound manager, or nullptr.
    static SoundManager* instance() { return _instance.get(); }

    /// Music allowed; the background source is muted while false (the track runs on).
    bool canPlayBg = true;
    /// Effects allowed; PlaySFXSound plays nothing while false.
    bool canPlaySFX = true;
    /// Kept with the other switches; the haptics read the saved value instead.
    bool canPlayHaptic = true;
    /// Plays the looping background track (set up in the scene to play it).
    engine::Ref<engine::AudioSource> BGAudioSource;
    /// Plays the effects, overlapping.
    engine::Ref<engine::AudioSource> SFXAudioSource;
    /// The named effects; the first entry with a name wins.
    std::vector<Sounds> soundsContainer;

    /// Plays the effect named name (exact, case-sensitive) once at full volume. A name with
    /// no entry is reported once and ignored.
    void PlaySFXSound(std::string_view name);
    /// Mutes the background source exactly when canPlayBg is false.
    void PlayBGSound();

protected:
    void Awake() override;
    void Start() override;

private:
    static inline engine::Ref<SoundManager> _instance;
    std::vector<std::string> _reported;
};
