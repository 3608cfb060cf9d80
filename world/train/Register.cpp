/*
 * Adds TrainMovement to the type registry as a MonoBehaviour, with its public state and StartTrain
 * bound by name.
 */
#include "world/train/Register.h"

#include "world/train/TrainMovement.h"

#include "engine/core/TypeRegistry.h"
#include "engine/spline/SplineFollower.h"

using namespace engine;

void RegisterTrainTypes() {
    auto& r = TypeRegistry::Instance();
    // The listener id is not registered, since Start obtains it at run time.
    r.Component<TrainMovement, MonoBehaviour>("TrainMovement")
        .CC_FIELD(TrainMovement, isMoving)
        .CC_FIELD(TrainMovement, spline)
        .CC_FIELD(TrainMovement, greenLight)
        .CC_FIELD(TrainMovement, yellowLight)
        .CC_FIELD(TrainMovement, timer)
        .CC_FIELD(TrainMovement, playerHit)
        .Method("StartTrain", &TrainMovement::StartTrain);
}
