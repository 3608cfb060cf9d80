#include "core/save/SaveData.h"

#include "core/save/SaveSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace {
// Set when the engine that the live record was loaded under shuts down: the next access in a
// new run (another engine in the same process) loads the file again.
bool g_stale = false;
} // namespace

SaveData::SaveData(const SaveData& data)
    : Music(data.Music), SFX(data.SFX), Haptic(data.Haptic), Level(data.Level), LevelCycle(data.LevelCycle),
      Coins(data.Coins), CurrentVehicle(data.CurrentVehicle) {}

SaveData& SaveData::operator=(const SaveData& data) {
    Music = data.Music;
    SFX = data.SFX;
    Haptic = data.Haptic;
    Level = data.Level;
    LevelCycle = data.LevelCycle;
    Coins = data.Coins;
    CurrentVehicle = data.CurrentVehicle;
    HashOfSaveData.clear();
    return *this;
}

std::unique_ptr<SaveData>& SaveData::Slot() {
    static std::unique_ptr<SaveData> instance;
    return instance;
}

SaveData& SaveData::Instance() {
    auto& slot = Slot();
    // While an engine shuts down (not playing) the old record still serves its last callers.
    if (slot && g_stale && engine::Application::isPlaying()) slot.reset();
    if (!slot) {
        g_stale = false;
        // The new record must be in place before the load, which reads Instance() itself.
        slot = std::make_unique<SaveData>();
        if (engine::Engine::Exists())
            engine::Engine::Get().AddHook(engine::EnginePhase::Shutdown, 1000, [] { g_stale = true; });
        SaveSystem::LoadProgress();
    }
    return *slot;
}

SaveData* SaveData::Peek() {
    return Slot().get();
}

SaveData SaveData::CreateSaveObject() const {
    return SaveData(Instance());
}

void SaveData::Reset() {
    // In place, so that references to the live record stay valid.
    SaveData& live = Instance();
    live = SaveData();
}

void SaveData::Unload() {
    Slot().reset();
    g_stale = false;
}
