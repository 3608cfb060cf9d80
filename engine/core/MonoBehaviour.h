// MonoBehaviour: the base of every game behaviour. The frame loop calls Start once, then
// FixedUpdate per physics step, Update and LateUpdate per frame, while the behaviour is
// enabled on an active object. It can invoke its own registered methods by name after a
// delay and run routines.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <string_view>
#include <type_traits>

namespace engine {

class Collider;
class Collider2D;
struct Collision;

class MonoBehaviour : public Behaviour {
public:
    ~MonoBehaviour() override;

    /// Calls the registered method by name after delay seconds of scaled time (negative = 0).
    void Invoke(std::string_view method, float delay);
    /// Calls it after time seconds, then every repeatRate seconds.
    void InvokeRepeating(std::string_view method, float time, float repeatRate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    bool started() const { return _started; }

    // Collision and trigger notifications (delivered to disabled behaviours too).
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    /// A particle of a system on this object (or on the other object) struck other.
    virtual void OnParticleCollision(GameObject*) {}

    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

protected:
    friend class Engine;
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

private:
    template <class T> friend struct detail::FramePhasesOf;
    bool _started = false;
    /// Which of Start, FixedUpdate, Update and LateUpdate the class has its own of
    /// (detail::FramePhase bits); the frame calls only those.
    uint8_t _framePhases = detail::kAllFramePhases;
    int _updateSlot = -1;
};

namespace detail {

enum FramePhase : uint8_t {
    kStartPhase = 1,
    kFixedUpdatePhase = 2,
    kUpdatePhase = 4,
    kLateUpdatePhase = 8,
};

/// The frame methods class T declares itself (or inherits from a class between it and
/// MonoBehaviour). Named through T, a method the class does not declare is MonoBehaviour's
/// own, of type void (MonoBehaviour::*)(), reachable here as a friend; a method declared on
/// the way down has another type, or is out of reach when declared protected or private,
/// and either way counts as the class's own.
template <class T> struct FramePhasesOf {
    using Inherited = void (MonoBehaviour::*)();
    static constexpr bool kStart = !requires { requires std::is_same_v<decltype(&T::Start), Inherited>; };
    static constexpr bool kFixed = !requires {
        requires std::is_same_v<decltype(&T::FixedUpdate), Inherited>;
    };
    static constexpr bool kUpdate = !requires { requires std::is_same_v<decltype(&T::Update), Inherited>; };
    static constexpr bool kLate = !requires { requires std::is_same_v<decltype(&T::LateUpdate), Inherited>; };
    static constexpr uint8_t value = uint8_t((kStart ? kStartPhase : 0) | (kFixed ? kFixedUpdatePhase : 0) |
                                             (kUpdate ? kUpdatePhase : 0) | (kLate ? kLateUpdatePhase : 0));
};

} // namespace detail

} // namespace engine
