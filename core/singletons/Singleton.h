// Singleton<T>: one registered instance per manager type T (T derives from Singleton<T>).
//
// Init registers the first component of a type to initialise. A later one (a second copy in a
// scene, the fresh copy of a persistent manager in a reloaded scene, or a component
// initialised a second time) destroys itself and its game object. A persistent manager is
// moved to the scene root and kept across scene loads, and it never unregisters; a
// non-persistent one unregisters when it is destroyed, so the next scene's copy can register.
//
//   class GameManager : public Singleton<GameManager> {
//   public:
//       void Init() override {
//           Singleton::Init();
//           if (InstanceNotSelf()) return;
//           ... own set-up ...
//       }
//   };
#pragma once

#include "core/singletons/EngineStamp.h"
#include "core/singletons/GameLog.h"
#include "core/singletons/SingletonBase.h"

#include "engine/core/Transform.h"

namespace Quellin::Core::Singletons {

template <class T> class Singleton : public SingletonBase {
public:
    /// The registered instance, or nullptr (none registered yet, or it was destroyed).
    static T* Instance() { return Registered().get(); }

    void Init() override {
        engine::Ref<T>& instance = Registered();
        // A plain reference test: any registered object, even a destroyed one, counts.
        if (instance.IsAssigned() || _initialized) {
            engine::Object::Destroy(this);
            engine::Object::Destroy(gameObject());
            return;
        }
        instance = engine::Ref<T>(static_cast<T*>(this));
        _engineId = CurrentEngineId();
        if (_dontDestroyOnLoad) {
            transform()->SetParent(nullptr);
            engine::Object::DontDestroyOnLoad(gameObject());
        }
        SingletonBase::Init();
        GameLog::InitMessage<T>();
    }

    /// Unregisters a non-persistent instance when it is destroyed. A persistent manager keeps
    /// its registration, and a destroyed duplicate leaves the registered instance in place.
    void OnDestroy() override {
        engine::Ref<T>& instance = Registered();
        if (!_dontDestroyOnLoad && instance.IsAssigned() && instance == engine::Ref<T>(static_cast<T*>(this)))
            instance.Reset();
    }

protected:
    /// True when the registered instance lives on another game object than this component.
    bool InstanceNotSelf() const {
        T* registered = Instance();
        return !registered || registered->gameObject() != gameObject();
    }

private:
    static engine::Ref<T>& Registered() {
        // An instance of an earlier engine is forgotten by the next one.
        if (_instance.IsAssigned() && IsOfEarlierEngine(_engineId)) _instance.Reset();
        return _instance;
    }

    static inline engine::Ref<T> _instance;
    static inline std::uint64_t _engineId = 0;
};

} // namespace Quellin::Core::Singletons
