#include "game/cash/CashManager.h"

#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"

void CashManager::Awake() {
    // A manager of an earlier scene that has been destroyed counts as none.
    if (!_instance) _instance = engine::Ref<CashManager>(this);
}

void CashManager::AddCash(bool add, float amount, float /*delay*/) {
    SaveData& save = SaveData::Instance();
    save.Coins += add ? amount : -amount;
    SaveSystem::SaveProgress();
}
