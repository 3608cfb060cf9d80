// VehicleUnlockManager: shows the newly unlocked vehicle on its panel and counts the unlock in
// the save (SaveData::CurrentVehicle, the number of vehicles unlocked so far). The pictures
// are in unlock order, one list for each level order; the first list's length bounds the
// unlocks.
//
// The first live VehicleUnlockManager to wake registers as Instance; a later one leaves it in
// place.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
class Sprite;
} // namespace engine

class VehicleUnlockManager : public engine::MonoBehaviour {
public:
    /// The registered unlock manager, or nullptr.
    static VehicleUnlockManager* Instance() { return _instance.get(); }

    // Designer fields.

    /// Shows the unlocked vehicle's picture.
    engine::Ref<engine::Image> vehicleImage;
    /// The unlock panel.
    engine::Ref<engine::GameObject> panel;
    /// The vehicles' pictures in unlock order for the old level order (their number bounds the
    /// unlocks), and for the new one.
    std::vector<std::shared_ptr<engine::Sprite>> vehicleSprites;
    std::vector<std::shared_ptr<engine::Sprite>> newVehicleOrder;

    /// Shows the next vehicle on the panel, plays "NewItem", counts it and saves; does nothing
    /// once every vehicle of vehicleSprites is unlocked.
    void UnlockVehicle();

protected:
    void Awake() override;

private:
    static inline engine::Ref<VehicleUnlockManager> _instance;
};
