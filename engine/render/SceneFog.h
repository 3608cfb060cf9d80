// SceneFog: distance fog for the scene it sits in, fading far objects into the sky's horizon
// colour so that the end of the drawn world reads as haze, not as an edge. Sets the
// scene-wide RenderSettings while enabled and puts back what was there when disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class SceneFog : public Behaviour {
public:
    /// Metres from the camera where the fog starts and where it hides everything (linear).
    float fogStartDistance = 50.0f;
    float fogEndDistance = 250.0f;
    /// Fog into RenderSettings::horizonColor (the sky where it meets the ground); when false,
    /// into fogColor.
    bool matchHorizon = true;
    Color fogColor = {0.80f, 0.87f, 0.95f, 1.0f};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _saved = false;
    bool _fog = false;
    int _mode = 0;
    Color _color;
    float _start = 0, _end = 0;
};

} // namespace engine
