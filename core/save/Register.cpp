#include "core/save/Register.h"

#include "core/save/SaveData.h"

#include "engine/core/TypeRegistry.h"

void RegisterSaveTypes() {
    // Declaration order is the key order of the save file and of the hashed canonical text.
    engine::TypeRegistry::Instance()
        .Record<SaveData>("SaveData")
        .CC_FIELD(SaveData, Music)
        .CC_FIELD(SaveData, SFX)
        .CC_FIELD(SaveData, Haptic)
        .CC_FIELD(SaveData, Level)
        .CC_FIELD(SaveData, LevelCycle)
        .CC_FIELD(SaveData, Coins)
        .CC_FIELD(SaveData, CurrentVehicle)
        .CC_FIELD(SaveData, HashOfSaveData);
}
