#include "engine/spline/Register.h"

#include "engine/core/TypeRegistry.h"
#include "engine/spline/SplineFollower.h"

namespace engine {

void RegisterSplineTypes() {
    auto& r = TypeRegistry::Instance();
    r.Enum<SplineType>("SplineType", {{"CatmullRom", SplineType::CatmullRom},
                                      {"Bezier", SplineType::Bezier},
                                      {"Linear", SplineType::Linear}});
    r.Enum<SplineSpace>("SplineSpace", {{"World", SplineSpace::World}, {"Local", SplineSpace::Local}});
    r.Enum<SplinePointType>("SplinePointType", {{"SmoothMirrored", SplinePointType::SmoothMirrored},
                                                {"SmoothFree", SplinePointType::SmoothFree},
                                                {"Broken", SplinePointType::Broken}});
    r.Enum<SplineWrapMode>("SplineWrapMode", {{"Default", SplineWrapMode::Default},
                                              {"Loop", SplineWrapMode::Loop},
                                              {"PingPong", SplineWrapMode::PingPong}});
    r.Record<SplinePoint>("SplinePoint")
        .Field("position", &SplinePoint::position)
        .Field("tangent", &SplinePoint::tangent)
        .Field("tangent2", &SplinePoint::tangent2)
        .Field("normal", &SplinePoint::normal)
        .Field("size", &SplinePoint::size)
        .Field("color", &SplinePoint::color)
        .Field("type", &SplinePoint::type);
    r.Component<SplinePath, MonoBehaviour>("SplinePath")
        .Field("type", &SplinePath::type)
        .Field("space", &SplinePath::space)
        .Field("isClosed", &SplinePath::isClosed)
        .Field("sampleRate", &SplinePath::sampleRate)
        .Field("points", &SplinePath::points)
        .Method("Rebuild", &SplinePath::Rebuild);
    r.Component<SplineFollower, MonoBehaviour>("SplineFollower")
        .Field("spline", &SplineFollower::spline)
        .Field("followSpeed", &SplineFollower::followSpeed)
        .Field("follow", &SplineFollower::follow)
        .Field("wrapMode", &SplineFollower::wrapMode)
        .Field("startPercent", &SplineFollower::startPercent)
        .Field("applyPosition", &SplineFollower::applyPosition)
        .Field("applyRotation", &SplineFollower::applyRotation)
        .Field("onEndReached", &SplineFollower::onEndReached)
        .Field("onBeginningReached", &SplineFollower::onBeginningReached)
        .Method("SetFollow", &SplineFollower::SetFollow)
        .Method("SetFollowSpeed", &SplineFollower::SetFollowSpeed);
}

} // namespace engine
