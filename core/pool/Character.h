// Character: the example poolable component. It logs each pool hook ("Init", "Spawn",
// "Reset") at info level and belongs to the pool numbered _id.
#pragma once

#include "core/pool/IPoolable.h"

#include "engine/core/MonoBehaviour.h"

class Character : public engine::MonoBehaviour, public IPoolable {
public:
    /// The pool number (designer-set).
    int _id = 1;

    int ID() const override { return _id; }
    engine::Transform* transform() const override { return MonoBehaviour::transform(); }
    void Init() override;
    void Spawn() override;
    void Reset() override;
};
