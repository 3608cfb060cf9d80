/*
 * Runs the configured calls and then the code listeners, and removes listeners by id or by object
 * and method key.
 */
#include "engine/core/EventList.h"

#include "engine/core/Log.h"

namespace engine {

void EventList::Invoke() const {
    for (const EventCall& c : calls) {
        if (!c.method) continue;
        Object* target = c.target.get();
        if (!target) {
            if (c.target.IsAssigned())
                Debug::LogWarning("Event call " + c.method->name + " skipped: its target was destroyed");
            continue;
        }
        c.method->call(target, c.arg);
    }
    // A listener may remove listeners; iterate over a snapshot.
    auto snapshot = _listeners;
    // A listener removed during this loop still runs this time, and one added first runs at the
    // next Invoke.
    for (auto& l : snapshot)
        l.fn();
}

int EventList::AddListener(std::function<void()> fn) {
    int id = _nextId++;
    _listeners.push_back({id, std::move(fn), nullptr, {}});
    return id;
}

void EventList::RemoveListener(int id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void EventList::RemoveKeyed(const void* obj, const std::string& key) {
    // Walks backwards so the newest match goes first; a reverse iterator's base() lies one element
    // further on, hence the std::next.
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it)
        if (it->obj == obj && it->key == key) {
            _listeners.erase(std::next(it).base());
            return;
        }
}

} // namespace engine
