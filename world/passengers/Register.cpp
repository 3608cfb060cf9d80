/*
 * Enters the passenger components in the engine's type registry with their public fields and the
 * methods that can be reached by name.
 */
#include "world/passengers/Register.h"

#include "world/passengers/Passenger.h"
#include "world/passengers/PassengerManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

void RegisterPassengerTypes() {
    auto& r = TypeRegistry::Instance();
    // ReachTarget is overloaded, so the cast picks the version without parameters; the name alone
    // would not say which is meant.
    r.Component<Passenger, MonoBehaviour>("Passenger")
        .CC_FIELD(Passenger, taxiPassenger)
        .CC_FIELD(Passenger, delay)
        .CC_FIELD(Passenger, particle)
        .CC_FIELD(Passenger, anim)
        .CC_FIELD(Passenger, target)
        .Method("ReachTarget", static_cast<void (Passenger::*)()>(&Passenger::ReachTarget));
    r.Component<PassengerManager, MonoBehaviour>("PassengerManager")
        .CC_FIELD(PassengerManager, passengers)
        .Method("StartWalk", &PassengerManager::StartWalk);
}
