/*
 * Presents one vehicle unlock per call, with the saved count serving as the index of the vehicle
 * to show. The level order flag of GameProgressionEvents picks the picture list, and the count is
 * raised and saved last.
 */
#include "game/cash/VehicleUnlockManager.h"

#include "game/analytics/GameProgressionEvents.h"
#include "game/ui/GameSounds.h"

#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <string>

void VehicleUnlockManager::Awake() {
    // A manager of an earlier scene that has been destroyed counts as none.
    if (!_instance) _instance = engine::Ref<VehicleUnlockManager>(this);
}

void VehicleUnlockManager::UnlockVehicle() {
    SaveData& save = SaveData::Instance();
    const int index = save.CurrentVehicle;
    // With 5 sprites, counts 0 to 4 unlock a vehicle, while 5 returns before the panel opens or
    // anything is saved.
    if (index < 0 || index >= int(vehicleSprites.size())) return; // every vehicle is unlocked
    if (panel) panel->SetActive(true);
    GameProgressionEvents* progression = GameProgressionEvents::Instance();
    // Without a progression singleton the new order applies.
    const bool oldOrder = progression ? progression->oldLevelOrder : false;
    const auto& pictures = oldOrder ? vehicleSprites : newVehicleOrder;
    if (vehicleImage) {
        // A missing picture leaves the previous sprite showing; the unlock still counts.
        if (index < int(pictures.size()) && pictures[size_t(index)]) {
            vehicleImage->sprite = pictures[size_t(index)];
            vehicleImage->SetNativeSize();
        } else {
            engine::Debug::LogWarning("VehicleUnlockManager: no picture for vehicle " +
                                      std::to_string(index) + " in the " + (oldOrder ? "old" : "new") +
                                      " order's list");
        }
    }
    PlayGameSound("NewItem");
    save.CurrentVehicle += 1;
    SaveSystem::SaveProgress();
}
