/*
 * Starts a whole group in one pass without the start delay, skipping empty entries.
 */
#include "world/passengers/PassengerManager.h"

#include "world/passengers/Passenger.h"

using namespace engine;

void PassengerManager::StartWalk() {
    for (auto& p : passengers)
        if (p) p->ReachTarget(p->target.get());
}
