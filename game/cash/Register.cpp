/*
 * Binds four component classes to their registry names, each with its base, its designer fields
 * and, for two of them, a method. Private state, such as a running coin count or the needle's
 * stopped flag, is not listed.
 */
#include "game/cash/Register.h"

#include "game/cash/CashManager.h"
#include "game/cash/MultiplierHandle.h"
#include "game/cash/VehicleUnlockManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void RegisterCashTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Component<CashManager, engine::MonoBehaviour>("CashManager")
        .CC_FIELD(CashManager, isTesting)
        .CC_FIELD(CashManager, cashText);
    r.Component<CheckMultiplier, engine::MonoBehaviour>("CheckMultiplier")
        .CC_FIELD(CheckMultiplier, multiplier);
    r.Component<MultiplierHandle, engine::MonoBehaviour>("MultiplierHandle")
        .CC_FIELD(MultiplierHandle, currentMultiplier)
        .CC_FIELD(MultiplierHandle, rewardText)
        .CC_FIELD(MultiplierHandle, multiplierButton)
        .Method("OnClickMultiplier", &MultiplierHandle::OnClickMultiplier);
    // Both picture lists need filling even under the new order: the length of vehicleSprites ends
    // the unlocking, whichever list supplies the picture.
    r.Component<VehicleUnlockManager, engine::MonoBehaviour>("VehicleUnlockManager")
        .CC_FIELD(VehicleUnlockManager, vehicleImage)
        .CC_FIELD(VehicleUnlockManager, panel)
        .CC_FIELD(VehicleUnlockManager, vehicleSprites)
        .CC_FIELD(VehicleUnlockManager, newVehicleOrder)
        .Method("UnlockVehicle", &VehicleUnlockManager::UnlockVehicle);
}
