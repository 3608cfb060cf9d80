// Light: a directional light (the sun; the brightest enabled one lights the scene), or a
// point or spot light with a range. The sun casts shadows (see RenderSettings). Lights can change colour and
// intensity at any time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"

namespace engine {

CC_ENUM(LightType, Spot, Directional, Point);

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    /// Brightness multiplier (1 = the colour as is).
    float intensity = 1.0f;
    /// Point and spot: metres beyond which the light has no effect.
    float range = 10.0f;
    /// Spot: full cone angle in degrees (1..179).
    float spotAngle = 30.0f;
    /// Directional: 0..1, how much of its light a shadow takes away (0 = casts no shadows).
    float shadowStrength = 1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
