// EventCallback: a callback that can be compared, so that a subscriber can remove exactly what
// it added. Its identity is the target object and the method (member-function-pointer bytes
// and the class); two callbacks made from the same target and method are equal.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <typeindex>
#include <utility>

template <class... Args> class EventCallback {
public:
    EventCallback() = default;

    /// obj->fn(args...). obj must outlive the subscription (remove it when disabled).
    template <class T>
    EventCallback(T* obj, void (T::*fn)(Args...))
        : _target(obj), _type(typeid(T)), _method(KeyOf(fn)),
          _fn([obj, fn](Args... a) { (obj->*fn)(a...); }) {}

    template <class T>
    EventCallback(const T* obj, void (T::*fn)(Args...) const)
        : _target(obj), _type(typeid(T)), _method(KeyOf(fn)),
          _fn([obj, fn](Args... a) { (obj->*fn)(a...); }) {}

    /// A free or static function.
    EventCallback(void (*fn)(Args...)) : _method(KeyOf(fn)), _fn(fn) {}

    /// Any callable under an explicit identity: equal to another callback with the same
    /// target and key (for code that has no method to name, e.g. tests and tools).
    EventCallback(const void* target, std::string key, std::function<void(Args...)> fn)
        : _target(target), _method(std::move(key)), _fn(std::move(fn)) {}

    void operator()(Args... args) const {
        if (_fn) _fn(args...);
    }
    explicit operator bool() const { return bool(_fn); }

    /// Same target and same method.
    bool operator==(const EventCallback& o) const {
        return _target == o._target && _type == o._type && _method == o._method;
    }

    const void* target() const { return _target; }

private:
    template <class F> static std::string KeyOf(F fn) {
        std::string key(sizeof(fn), '\0');
        std::memcpy(key.data(), &fn, sizeof(fn));
        return key;
    }

    const void* _target = nullptr;
    std::type_index _type = typeid(void);
    std::string _method;
    std::function<void(Args...)> _fn;
};
