#include "engine/render/SceneFog.h"

#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace engine {

void SceneFog::OnEnable() {
    RenderSettings& rs = RenderSettings::current();
    _fog = rs.fog;
    _mode = int(rs.fogMode);
    _color = rs.fogColor;
    _start = rs.fogStartDistance;
    _end = rs.fogEndDistance;
    _saved = true;
    rs.fog = true;
    rs.fogMode = FogMode::Linear;
    rs.fogColor = matchHorizon ? rs.horizonColor : fogColor;
    // A start past the end would fog everything at once; keep at least a metre between.
    rs.fogStartDistance = std::max(0.0f, fogStartDistance);
    rs.fogEndDistance = std::max(rs.fogStartDistance + 1.0f, fogEndDistance);
}

void SceneFog::OnDisable() {
    if (!_saved) return;
    RenderSettings& rs = RenderSettings::current();
    rs.fog = _fog;
    rs.fogMode = FogMode(_mode);
    rs.fogColor = _color;
    rs.fogStartDistance = _start;
    rs.fogEndDistance = _end;
    _saved = false;
}

} // namespace engine
