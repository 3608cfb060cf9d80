#include "game/ui/GameSounds.h"

#include "game/settings/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

#include <memory>
#include <set>
#include <string>

namespace {

/// The clip file of each sound name (the coin sound serves the coin collection).
std::string ClipPath(std::string_view name) {
    if (name == "CoinCollect") return "Audio/Coin";
    return "Audio/" + std::string(name);
}

} // namespace

void PlayGameSound(std::string_view name) {
    // The scene's sound manager owns the effects and the player's sound switch.
    if (SoundManager* sound = SoundManager::instance()) {
        sound->PlaySFXSound(name);
        return;
    }
    // A scene without one (tools, small test scenes): one source per scene, made on first use.
    static engine::Ref<engine::AudioSource> source;
    static std::set<std::string, std::less<>> reported;
    if (!source) {
        engine::GameObject* object = engine::GameObject::Create("GameSounds");
        source = engine::Ref<engine::AudioSource>(object->AddComponent<engine::AudioSource>());
        source->spatialBlend = 0.0f;
    }
    auto clip = engine::Resources::LoadAsset<engine::AudioClip>(ClipPath(name));
    if (!clip) {
        if (reported.insert(std::string(name)).second)
            engine::Debug::LogWarning("No sound clip for '" + std::string(name) + "'");
        return;
    }
    source->PlayOneShot(clip);
}
