#include "game/cash/CashManager.h"

#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

void CashManager::Awake() {
    // A manager of an earlier scene that has been destroyed counts as none.
    if (!_instance) _instance = engine::Ref<CashManager>(this);
    SaveData& save = SaveData::Instance();
    if (isTesting) save.Coins = float(engine::Random::Range(10000, 50000));
    UpdateCoinsText(cashText.get(), save.Coins);
}

void CashManager::OnDestroy() {
    // A count cut short by a scene change still lands in the save: the coins were paid.
    if (_count.IsActive()) _count.Complete();
}

std::string CashManager::FormatCoins(float amount) {
    char buf[32];
    if (amount >= 1000.0f)
        std::snprintf(buf, sizeof buf, "%.1fK", double(amount) / 1000.0);
    else
        std::snprintf(buf, sizeof buf, "%d", engine::Mathf::RoundToInt(amount));
    return buf;
}

void CashManager::UpdateCoinsText(engine::Text* coinText, float amount) {
    if (coinText) coinText->text = FormatCoins(amount);
}

void CashManager::AddCash(bool add, float amount, float delay) {
    // Finish a count still running, so that the new one starts from its end value.
    if (_count.IsActive()) _count.Complete();
    SaveData& save = SaveData::Instance();
    _target = add ? save.Coins + amount : save.Coins - amount;
    const float target = _target;
    engine::Ref<engine::Text> text = cashText;
    auto finish = [target, text] {
        SaveData::Instance().Coins = target;
        if (text) UpdateCoinsText(text.get(), target);
        SaveSystem::SaveProgress();
    };
    if (delay <= 0.0f) {
        finish();
        return;
    }
    _count = engine::Tween::To<float>([] { return SaveData::Instance().Coins; },
                                      [text](float v) {
                                          SaveData::Instance().Coins = v;
                                          if (text) UpdateCoinsText(text.get(), v);
                                      },
                                      target, delay)
                 .OnComplete(finish);
}
