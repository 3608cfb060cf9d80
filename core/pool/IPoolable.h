// IPoolable: what a component needs to be kept in a Pool. The pool calls Init once right
// after it made the object, Spawn each time the object is taken and Reset each time it comes
// back. A poolable class derives from a MonoBehaviour and from IPoolable.
#pragma once

namespace engine {
class Transform;
}

class IPoolable {
public:
    virtual ~IPoolable() = default;
    /// The number of the pool the object belongs to.
    virtual int ID() const = 0;
    /// The object's own transform.
    virtual engine::Transform* transform() const = 0;
    virtual void Init() = 0;
    virtual void Spawn() = 0;
    virtual void Reset() = 0;
};
