#include "vehicles/dashboard/Register.h"

#include "vehicles/dashboard/GearController.h"
#include "vehicles/dashboard/Tirrel_UISteeringWheelController.h"

#include "engine/core/TypeRegistry.h"

void RegisterDashboardTypes() {
    auto& r = engine::TypeRegistry::Instance();
    using W = Tirrel_UISteeringWheelController;
    r.Component<W, engine::MonoBehaviour>("Tirrel_UISteeringWheelController")
        .CC_FIELD(W, input)
        .CC_FIELD(W, steeringWheelPressed)
        .CC_FIELD(W, _steeringWheel)
        .CC_FIELD(W, steeringDirection);
    r.Component<GearController, engine::MonoBehaviour>("GearController")
        .CC_FIELD(GearController, gearDirection)
        .CC_FIELD(GearController, _shifter)
        .CC_FIELD(GearController, startValue)
        .CC_FIELD(GearController, endValue)
        .CC_FIELD(GearController, _forward);
}
