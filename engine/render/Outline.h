// Outline: a coloured rim around every mesh of the object and its children (the highlight
// on a vehicle the crane can lift). Switch it with `enabled`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <vector>

namespace engine {

class MeshRenderer;

CC_ENUM(OutlineMode,
        OutlineAll,    ///< visible through other objects too
        OutlineVisible ///< only where the rim is not hidden
);

class Outline : public Behaviour {
public:
    OutlineMode mode = OutlineMode::OutlineAll;
    Color outlineColor = Color::white();
    /// Pixels (0..20).
    float outlineWidth = 4.0f;

    /// GetComponentsInChildren<MeshRenderer>(): the meshes the rim goes round, found again
    /// only after the hierarchy changed.
    const std::vector<MeshRenderer*>& meshRenderers() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable std::vector<MeshRenderer*> _renderers;
    mutable uint64_t _renderersVersion = 0;
};

} // namespace engine
