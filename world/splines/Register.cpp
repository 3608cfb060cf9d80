/*
 * Enters the two path helpers in the engine's type registry under string names, with their public
 * fields.
 */
#include "world/splines/Register.h"

#include "world/splines/SurfaceWalker.h"
#include "world/splines/UpdateSplinePoint.h"

#include "engine/core/TypeRegistry.h"

using namespace engine;

void RegisterSplineHelperTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<SurfaceWalker, MonoBehaviour>("SurfaceWalker")
        .CC_FIELD(SurfaceWalker, groundRaycastDistance)
        .CC_FIELD(SurfaceWalker, surfaceOffset)
        .CC_FIELD(SurfaceWalker, sideRaycastDistance)
        .CC_FIELD(SurfaceWalker, groundLayer);
    // CarMode is registered by name as well as being subscribed to the gear event in OnEnable, so
    // it can have more than one caller.
    r.Component<UpdateSplinePoint, MonoBehaviour>("UpdateSplinePoint")
        .CC_FIELD(UpdateSplinePoint, spline)
        .Method("CarMode", &UpdateSplinePoint::CarMode);
}
