// MonoBehaviour: the base of every game behaviour. The frame loop calls Start once, then
// FixedUpdate per physics step, Update and LateUpdate per frame, while the behaviour is
// enabled on an active object. It can invoke its own registered methods by name after a
// delay and run routines.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <string_view>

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
    bool _started = false;
    int _updateSlot = -1;
};

} // namespace engine
