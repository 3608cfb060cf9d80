// SingletonBase: the non-generic root of the toolkit's manager components. A manager is
// initialised once, either by itself when it wakes (_initInAwake) or by the scene's
// Initializer in list order; it may survive scene loads (_dontDestroyOnLoad). See Singleton<T>.
#pragma once

#include "engine/core/MonoBehaviour.h"

namespace Quellin::Core::Singletons {

class SingletonBase : public engine::MonoBehaviour {
public:
    /// Init has run on this component.
    bool Initialized() const { return _initialized; }
    /// The component initialises itself when it wakes (designer-set).
    bool InitInAwake() const { return _initInAwake; }
    /// The component's game object survives scene loads (designer-set).
    bool DontDestroy() const { return _dontDestroyOnLoad; }

    /// The initialisation entry point: called by the component itself when it wakes, by an
    /// Initializer entry, or by an override through the base call. The base marks the
    /// component initialised. Overrides call the base first, then return at once when
    /// InstanceNotSelf() is true (the component is a duplicate being destroyed).
    virtual void Init() { _initialized = true; }

    // Designer fields.
    bool _initInAwake = false;
    bool _dontDestroyOnLoad = false;

protected:
    /// Runs Init when _initInAwake is set. Overrides of Awake call this first.
    void Awake() override {
        if (_initInAwake) Init();
    }

    bool _initialized = false;
};

} // namespace Quellin::Core::Singletons
