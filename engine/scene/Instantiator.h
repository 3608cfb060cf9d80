// Building live objects from TemplateData: shared by Instantiate and scene loading.
// Internal to engine/scene.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace engine::detail {

struct TemplateData;

struct BuildOptions {
    /// Append "(Clone)" to root names (Instantiate; not scene loads).
    bool cloneName = false;
    /// Place the first root at this world pose.
    bool pose = false;
    Vector3 position;
    Quaternion rotation;
};

/// Creates every object of the template (roots under parent, or at the root of the active
/// scene), sets all fields, then wakes the roots in order. Returns the roots.
std::vector<GameObject*> BuildObjects(const TemplateData& data, Transform* parent,
                                      const BuildOptions& options);

} // namespace engine::detail
