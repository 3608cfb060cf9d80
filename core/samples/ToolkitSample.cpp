/*
 * Drives the toolkit's sample scene by calling its singleton managers. Start shows the settings
 * button and starts the music, then the public methods run one action each. SpawnCharacter and
 * ReturnCharacters share _taken, the characters now out, and _spawned, the next place in line.
 * LateUpdate rebuilds the status text from the live state, so no action has to refresh it.
 */
#include "core/samples/ToolkitSample.h"

#include "core/fade/FadeSystem.h"
#include "core/pool/Character.h"
#include "core/pool/PoolingSystem.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "core/settings/AudioManager.h"
#include "core/settings/GameSettings.h"
#include "core/settings/HapticFeedback.h"
#include "core/singletons/MissingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

using Quellin::Core::Singletons::LiveManager;

void ToolkitSample::Start() {
    if (auto* settings = LiveManager(Quellin::Systems::GameSettings::Instance(), *this))
        settings->InitializeSettings();
    if (auto* audio = LiveManager(AudioManager::Instance(), *this)) audio->StartGame();
}

void ToolkitSample::SpawnCharacter() {
    auto* pools = LiveManager(PoolingSystem::Instance(), *this);
    if (!pools) return;
    Character* c = pools->GetObjectOfType<Character>(characterPool);
    if (!c) return;
    // Spread the characters along a line, a row further back every 7.
    int slot = _spawned++;
    // The slot picks one of 7 columns, evenly spaced from -spreadMetres to +spreadMetres: with 3
    // metres, slot 0 stands at x -3, slot 3 at 0 and slot 6 at 3.
    float x = -spreadMetres + 2.0f * spreadMetres * float(slot % 7) / 6.0f;
    // Rows repeat after four: slots 0 to 6 stand at z 2, 7 to 13 at 3.5, and slot 28 is back on
    // slot 0's spot.
    float z = 2.0f + 1.5f * float((slot / 7) % 4);
    c->transform()->SetPosition({x, 0.0f, z});
    c->gameObject()->SetActive(true);
    _taken.emplace_back(c);
    if (auto* audio = AudioManager::Instance()) audio->PlaySFX(SFX::Spawn, 1.0f);
}

void ToolkitSample::ReturnCharacters() {
    auto* pools = LiveManager(PoolingSystem::Instance(), *this);
    if (!pools) return;
    // _taken stores plain components, so the cast recovers the Character; an entry that yields
    // null is skipped.
    for (auto& taken : _taken)
        if (auto* c = dynamic_cast<Character*>(taken.get())) pools->BackToPool(characterPool, c);
    _taken.clear();
    _spawned = 0;
}

void ToolkitSample::FadeRooms() {
    auto* fade = LiveManager(FadeSystem::Instance(), *this);
    if (!fade) return;
    // Without an active roomA, roomB counts as the room on show.
    bool aShows = roomA && roomA->activeSelf();
    fade->Fade(aShows ? roomA.get() : roomB.get(), aShows ? roomB.get() : roomA.get());
}

void ToolkitSample::AddCoins() {
    SaveData::Instance().Coins += float(coinsPerPress);
    SaveSystem::SaveProgress();
    if (auto* audio = AudioManager::Instance()) audio->PlaySFX(SFX::GameWin, 1.0f);
}

void ToolkitSample::Vibrate() {
    HapticFeedback::Generate(HapticStyle::Medium);
}

void ToolkitSample::LateUpdate() {
    if (!statusText) return;
    const SaveData& save = SaveData::Instance();
    std::string pool = "no pool";
    if (auto* pools = PoolingSystem::Instance(); pools && !pools->_pools.empty()) {
        const Pool& p = pools->_pools.front();
        pool = std::to_string(_taken.size()) + " out, " + std::to_string(p.idleCount()) + " idle of " +
               std::to_string(p.createdCount());
    }
    statusText->text = "Pool: " + pool + "\nCoins: " + std::to_string(int(std::lround(save.Coins))) +
                       "   Music " + (save.Music ? "on" : "off") + ", sound " + (save.SFX ? "on" : "off") +
                       ", vibration " + (save.Haptic ? "on" : "off");
}
