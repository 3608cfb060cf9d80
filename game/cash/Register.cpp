#include "game/cash/Register.h"

#include "game/cash/CashManager.h"
#include "game/cash/VehicleUnlockManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"

void RegisterCashTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Component<CashManager, engine::MonoBehaviour>("CashManager");
    r.Component<VehicleUnlockManager, engine::MonoBehaviour>("VehicleUnlockManager")
        .CC_FIELD(VehicleUnlockManager, vehicleSprites)
        .Method("UnlockVehicle", &VehicleUnlockManager::UnlockVehicle);
}
