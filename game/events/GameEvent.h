// GameEvent: an event whose subscriber list is swapped in atomically. Add and Remove build a
// new immutable list and publish it with compare-and-swap, retrying when another thread
// changed the list in between, so concurrent subscriptions are never lost. Raising takes one
// snapshot of the list and calls it in order (see CallbackList.h for the list rules).
//
// Only the owning hub raises its events (Raise is private; Owner is a friend).
#pragma once

#include "game/events/CallbackList.h"

#include <atomic>
#include <string>

template <class Owner, class... Args> class GameEvent {
public:
    using Callback = EventCallback<Args...>;
    using Snapshot = typename CallbackList<Args...>::Snapshot;

    explicit GameEvent(std::string name) : _name(std::move(name)) {}
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    void Add(const Callback& cb) {
        Snapshot current = _list.load();
        while (!_list.compare_exchange_weak(current, CallbackList<Args...>::Appended(current, cb))) {
        }
    }

    void Remove(const Callback& cb) {
        Snapshot current = _list.load();
        for (;;) {
            Snapshot next = CallbackList<Args...>::Removed(current, cb);
            if (next == current) return; // not subscribed: nothing to swap
            if (_list.compare_exchange_weak(current, next)) return;
        }
    }

    GameEvent& operator+=(const Callback& cb) {
        Add(cb);
        return *this;
    }
    GameEvent& operator-=(const Callback& cb) {
        Remove(cb);
        return *this;
    }

    /// The current subscribers, in order (empty list: nullptr).
    Snapshot snapshot() const { return _list.load(); }
    size_t size() const {
        Snapshot s = _list.load();
        return s ? s->size() : 0;
    }
    const std::string& name() const { return _name; }

    /// Drops every subscriber (a fresh run in the same process, e.g. between tests).
    void Clear() { _list.store(nullptr); }

private:
    friend Owner;
    void Raise(Args... args) const { CallbackList<Args...>::Raise(_list.load(), _name, args...); }

    std::atomic<Snapshot> _list{nullptr};
    std::string _name;
};
