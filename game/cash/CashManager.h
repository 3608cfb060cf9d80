// CashManager: the coin balance of the save data. AddCash changes the balance and saves it.
//
// The first live CashManager to wake registers as Instance; a later one leaves it in place.
#pragma once

#include "engine/core/MonoBehaviour.h"

class CashManager : public engine::MonoBehaviour {
public:
    /// The registered coin manager, or nullptr.
    static CashManager* Instance() { return _instance.get(); }

    /// Adds amount to SaveData::Coins (subtracts it when add is false) and saves. delay is
    /// the time in seconds over which the balance is shown counting; the saved balance
    /// changes at once.
    void AddCash(bool add, float amount, float delay);

protected:
    void Awake() override;

private:
    static inline engine::Ref<CashManager> _instance;
};
