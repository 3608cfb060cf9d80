#include "game/cash/VehicleUnlockManager.h"

#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"

#include "engine/render/Sprite.h"

void VehicleUnlockManager::Awake() {
    // A manager of an earlier scene that has been destroyed counts as none.
    if (!_instance) _instance = engine::Ref<VehicleUnlockManager>(this);
}

void VehicleUnlockManager::UnlockVehicle() {
    SaveData& save = SaveData::Instance();
    if (save.CurrentVehicle >= int(vehicleSprites.size())) return; // every vehicle is unlocked
    save.CurrentVehicle += 1;
    SaveSystem::SaveProgress();
}
