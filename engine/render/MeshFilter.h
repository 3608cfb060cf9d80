// MeshFilter: which mesh a MeshRenderer on the same object draws. Designer data names a
// built-in primitive ("Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad").
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class GameObject;
/// A new active object with a MeshFilter holding the primitive and a MeshRenderer (no
/// collider: physics adds its own).
GameObject* CreatePrimitive(PrimitiveType type, const std::string& name = "");

} // namespace engine
