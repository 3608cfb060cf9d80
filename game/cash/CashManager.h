// CashManager: the coin counter on screen and every change of the coin balance. AddCash counts
// the balance (SaveData::Coins) and the counter from the current value to the new one, and
// saves when the count ends. The counter shows whole coins below 1000 and thousands with one
// decimal and "K" from 1000 on (1500 shows 1.5K).
//
// The first live CashManager to wake registers as Instance; a later one leaves it in place.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/tween/Tween.h"

#include <string>

namespace engine {
class Text;
}

class CashManager : public engine::MonoBehaviour {
public:
    /// The registered coin manager, or nullptr.
    static CashManager* Instance() { return _instance.get(); }

    // Designer fields.

    /// Testing: the balance becomes a random 10000..49999 when the manager wakes (kept by the
    /// next save, not saved by itself).
    bool isTesting = false;
    /// The coin counter. Its parent is the counter's frame, which the coin fly-in pulses.
    engine::Ref<engine::Text> cashText;

    /// Adds amount to the balance (subtracts it when add is false), counting SaveData::Coins
    /// and the counter there over delay seconds; the balance is saved when the count ends. A
    /// count still running when another starts is finished first, so no change is lost.
    void AddCash(bool add, float amount, float delay);
    /// Writes amount into coinText in the counter format.
    static void UpdateCoinsText(engine::Text* coinText, float amount);
    /// The counter format: "999", "1.0K", "12.3K".
    static std::string FormatCoins(float amount);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<CashManager> _instance;
    engine::Tween _count;
    float _target = 0.0f;
};
