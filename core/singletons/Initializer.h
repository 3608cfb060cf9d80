// Initializer: initialises the scene's managers in a fixed order when it wakes. Each entry
// names a manager and whether to initialise it; entries without a manager, or switched off,
// are skipped. Managers that initialise themselves when they wake are not listed.
#pragma once

#include "core/singletons/SingletonBase.h"

#include <vector>

namespace Quellin::Core::Singletons {

/// One entry of the initializer's list (serialised as the record "Singleton").
struct SingletonEntry final {
    /// The manager to initialise.
    engine::Ref<SingletonBase> _singletonBase;
    /// Whether the initializer initialises this entry.
    bool _initialize = true;

    /// Initialises the manager (through its own Init override) when switched on and set.
    void Init() const {
        if (_initialize && _singletonBase) _singletonBase->Init();
    }
};

class Initializer final : public engine::MonoBehaviour {
public:
    /// The managers, in initialisation order.
    std::vector<SingletonEntry> _singletons;

protected:
    void Awake() override;
};

} // namespace Quellin::Core::Singletons
