#include "core/save/Register.h"

#include "core/save/SaveData.h"

#include "engine/core/TypeRegistry.h"

void RegisterSaveTypes() {
    // Declaration order is the key order of the save file and of the hashed canonical text.
    engine::TypeRegistry::Instance()
        .Record<SaveData>("SaveData")
        .Field("Music", &SaveData::Music)
        .Field("SFX", &SaveData::SFX)
        .Field("Haptic", &SaveData::Haptic)
        .Field("Level", &SaveData::Level)
        .Field("LevelCycle", &SaveData::LevelCycle)
        .Field("Coins", &SaveData::Coins)
        .Field("CurrentVehicle", &SaveData::CurrentVehicle)
        .Field("HashOfSaveData", &SaveData::HashOfSaveData);
}
