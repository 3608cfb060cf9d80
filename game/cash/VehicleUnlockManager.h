// VehicleUnlockManager: unlocks the next vehicle. There is one picture per vehicle in
// vehicleSprites; SaveData::CurrentVehicle counts the vehicles unlocked so far.
//
// The first live VehicleUnlockManager to wake registers as Instance; a later one leaves it in
// place.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <memory>
#include <vector>

namespace engine {
class Sprite;
}

class VehicleUnlockManager : public engine::MonoBehaviour {
public:
    /// The registered unlock manager, or nullptr.
    static VehicleUnlockManager* Instance() { return _instance.get(); }

    /// The vehicles' pictures, in unlock order (their number bounds the unlocks).
    std::vector<std::shared_ptr<engine::Sprite>> vehicleSprites;

    /// Counts one more vehicle unlocked (SaveData::CurrentVehicle) and saves, unless every
    /// vehicle of vehicleSprites is unlocked already.
    void UnlockVehicle();

protected:
    void Awake() override;

private:
    static inline engine::Ref<VehicleUnlockManager> _instance;
};
