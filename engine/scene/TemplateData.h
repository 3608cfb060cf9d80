// The typed form of a template: nodes in creation order (parents before children), their
// components and field values already checked against the type registry and converted, and
// references resolved to node and component indices. Parsing fills it once; instantiating
// only copies values into new objects. Internal to engine/scene.
#pragma once

#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

/// A reference to an object, transform or component of the template, or (in captured
/// templates) to a live object outside it.
struct RefValue {
    enum class Kind : uint8_t { None, GameObject, Transform, Component, External };
    Kind kind = Kind::None;
    int node = -1;      ///< node index (GameObject, Transform, Component)
    int component = -1; ///< index into the node's components (Component)
    Ref<Object> external;
};

struct FieldValue;
struct CallValue;

/// One field value, converted to the field's kind.
struct Value {
    FieldKind kind = FieldKind::Bool;
    bool b = false;
    int64_t i = 0;   ///< Int, Enum (underlying value), LayerMask
    double d = 0.0;  ///< Float, Double
    float v[4] = {}; ///< Vector2/3/4, Quaternion (x, y, z, w), Color (r, g, b, a), Rect (x, y, w, h)
    std::string s;   ///< String; Asset: the resource path
    std::shared_ptr<void> asset;
    /// A template still being read when it was referred to (itself, or one that refers back):
    /// held weakly so that templates do not keep each other alive; looked up again by path
    /// if it is gone when applied.
    std::weak_ptr<void> pendingAsset;
    RefValue ref;
    std::vector<Value> items;       ///< List elements
    std::vector<FieldValue> fields; ///< Record fields that were given (others keep defaults)
    std::vector<CallValue> calls;   ///< EventList calls
};

struct FieldValue {
    const FieldInfo* field = nullptr;
    /// The registered type that declares the field (a base of a component's type, or the record).
    const TypeInfo* owner = nullptr;
    Value value;
};

/// One designer-configured event call.
struct CallValue {
    RefValue target;
    const MethodInfo* method = nullptr;
    /// The argument; object arguments are in `object`.
    MethodArg arg;
    RefValue object;
};

struct TemplateComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> fields;
};

struct TemplateNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    int parent = -1;
    std::vector<int> children;
    std::vector<TemplateComponent> components;
};

struct TemplateData {
    std::string path;
    std::vector<TemplateNode> nodes;
    std::vector<int> roots;
};

} // namespace engine::detail
