#include "engine/render/SceneFog.h"

#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace engine {

void SceneFog::OnEnable() {
    _fog = RenderSettings::fog;
    _mode = int(RenderSettings::fogMode);
    _color = RenderSettings::fogColor;
    _start = RenderSettings::fogStartDistance;
    _end = RenderSettings::fogEndDistance;
    _saved = true;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = matchHorizon ? RenderSettings::horizonColor : fogColor;
    // A start past the end would fog everything at once; keep at least a metre between.
    RenderSettings::fogStartDistance = std::max(0.0f, fogStartDistance);
    RenderSettings::fogEndDistance = std::max(RenderSettings::fogStartDistance + 1.0f, fogEndDistance);
}

void SceneFog::OnDisable() {
    if (!_saved) return;
    RenderSettings::fog = _fog;
    RenderSettings::fogMode = FogMode(_mode);
    RenderSettings::fogColor = _color;
    RenderSettings::fogStartDistance = _start;
    RenderSettings::fogEndDistance = _end;
    _saved = false;
}

} // namespace engine
