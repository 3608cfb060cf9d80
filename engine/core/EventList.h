// EventList: an ordered list of calls, set up by designers (calls on scene objects by method
// name with no or one argument) and by code (listeners), run in order by Invoke().
#pragma once

#include "engine/core/TypeRegistry.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// One designer-configured call: target.method(arg).
struct EventCall {
    Ref<Object> target;
    const MethodInfo* method = nullptr;
    MethodArg arg;
};

class EventList {
public:
    /// Designer calls, in order; then code listeners, in the order added.
    std::vector<EventCall> calls;

    void Invoke() const;

    /// Adds a code listener; returns its id.
    int AddListener(std::function<void()> fn);
    /// Adds obj->fn as a listener that RemoveListener(obj, fn) can remove again.
    template <class T> void AddListener(T* obj, void (T::*fn)()) {
        _listeners.push_back({_nextId++, [obj, fn] { (obj->*fn)(); }, obj, KeyOf(fn)});
    }
    void RemoveListener(int id);
    /// Removes the last listener added for obj->fn.
    template <class T> void RemoveListener(T* obj, void (T::*fn)()) { RemoveKeyed(obj, KeyOf(fn)); }
    void RemoveAllListeners() { _listeners.clear(); }
    int GetPersistentEventCount() const { return int(calls.size()); }
    int listenerCount() const { return int(_listeners.size()); }

private:
    template <class F> static std::string KeyOf(F fn) {
        std::string key(sizeof(fn), '\0');
        std::memcpy(key.data(), &fn, sizeof(fn));
        return key;
    }
    void RemoveKeyed(const void* obj, const std::string& key);

    struct Listener {
        int id;
        std::function<void()> fn;
        const void* obj = nullptr;
        std::string key;
    };
    std::vector<Listener> _listeners;
    int _nextId = 1;
};

} // namespace engine
