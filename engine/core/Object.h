// Object: the base of everything the engine owns (game objects, components), with a name,
// an instance id and a shared life token; Ref<T>: the one way to keep a reference to an
// engine object across calls and frames. A Ref tests true while its object is alive.
#pragma once

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

/// Checks a programmer error; stays on in every build type.
#define ENGINE_ASSERT(cond, msg)                                                                             \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #cond, msg);      \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

namespace engine {

class Object;

/// Shared between an object and every Ref to it; outlives the object.
struct LifeToken {
    Object* object = nullptr;
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return _instanceId; }
    virtual const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    /// Destroys the object at the end of the frame (after delay seconds of scaled time when
    /// delay > 0). A game object takes its children and components with it.
    static void Destroy(Object* obj, float delay = 0.0f);
    /// Destroys the object now, running OnDisable and OnDestroy first.
    static void DestroyImmediate(Object* obj);
    /// Keeps a root game object (or a component's object) when a scene is loaded.
    static void DontDestroyOnLoad(Object* obj);

    /// True once the object has been scheduled for destruction (it is still alive until then).
    bool destroyRequested() const { return _destroyRequested; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return _life; }

protected:
    friend class Engine;
    std::string _name;
    bool _destroyRequested = false;

private:
    int _instanceId;
    std::shared_ptr<LifeToken> _life;
};

/// A reference to an engine object. `if (ref)` is true while the object is alive (the
/// engine's overloaded null test); `IsAssigned()` is the plain reference test and stays true
/// after the object is destroyed. `ref == nullptr` reads like the engine's null comparison.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p) {
        if (p) _life = static_cast<const Object*>(p)->lifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _ptr(o.raw()), _life(o.token()) {}

    /// The object, or nullptr when unassigned or destroyed.
    T* get() const { return alive() ? _ptr : nullptr; }
    T* operator->() const {
        ENGINE_ASSERT(alive(), "use of a destroyed or unassigned object reference");
        return _ptr;
    }
    T& operator*() const { return *operator->(); }
    bool alive() const { return _life && _life->alive; }
    explicit operator bool() const { return alive(); }
    bool IsAssigned() const { return _life != nullptr; }
    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }

    /// The object cast to U, or an empty Ref when it is not one.
    template <class U> Ref<U> As() const {
        U* u = dynamic_cast<U*>(get());
        return u ? Ref<U>(u) : Ref<U>();
    }

    /// Same object (or both unassigned). Comparing with nullptr is the engine's null test.
    template <class U> bool operator==(const Ref<U>& o) const { return _life == o.token(); }
    bool operator==(std::nullptr_t) const { return !alive(); }
    bool operator==(const T* p) const { return p ? (_life && _life->object == p && alive()) : !alive(); }

    // For conversions between Ref types; not for general use.
    T* raw() const { return _ptr; }
    const std::shared_ptr<LifeToken>& token() const { return _life; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<LifeToken> _life;
};

} // namespace engine
