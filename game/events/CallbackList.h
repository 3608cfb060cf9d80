// CallbackList: an immutable list of callbacks, the way the game's events hold their
// subscribers. Adding appends (duplicates allowed, each runs once per add); removing takes out
// the last equal callback (an absent one changes nothing). Both build a new list, so a raise
// that is running keeps iterating the list it started with.
//
// CallbackList itself is a plain value: assign it from one thread. GameEvent (GameEvent.h)
// swaps lists atomically for events that may be subscribed from any thread.
#pragma once

#include "game/events/EventCallback.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

namespace gameevents {
/// Logs an exception that ended a raise (error level), naming the event.
void LogRaiseException(std::string_view event, const char* what);
} // namespace gameevents

template <class... Args> class CallbackList {
public:
    using Callback = EventCallback<Args...>;
    using List = std::vector<Callback>;
    using Snapshot = std::shared_ptr<const List>;

    CallbackList() = default;
    explicit CallbackList(Snapshot list) : _list(std::move(list)) {}

    /// A new list with cb appended.
    static Snapshot Appended(const Snapshot& list, const Callback& cb) {
        auto next = list ? std::make_shared<List>(*list) : std::make_shared<List>();
        next->push_back(cb);
        return next;
    }
    /// A new list without the last callback equal to cb; the same list when there is none.
    static Snapshot Removed(const Snapshot& list, const Callback& cb) {
        if (!list) return list;
        auto it = std::find(list->rbegin(), list->rend(), cb);
        if (it == list->rend()) return list;
        auto next = std::make_shared<List>(*list);
        next->erase(next->begin() + (std::distance(it, list->rend()) - 1));
        if (next->empty()) return nullptr;
        return next;
    }
    /// Calls every callback of snapshot in order. An exception ends the raise: the remaining
    /// callbacks do not run, and the exception is logged with the event's name.
    ///
    /// The snapshot is taken by value: the raise holds its own share of the list, so a
    /// callback that adds or removes a subscriber (which replaces the owner's list) cannot
    /// free the list being walked.
    static void Raise(Snapshot snapshot, std::string_view eventName, Args... args) {
        if (!snapshot) return;
        // Caught here, not passed on to the raiser: raises happen inside engine callbacks, and
        // one faulty subscriber must not unwind the frame that raised the event.
        try {
            for (const Callback& cb : *snapshot)
                cb(args...);
        } catch (const std::exception& e) {
            gameevents::LogRaiseException(eventName, e.what());
        } catch (...) {
            gameevents::LogRaiseException(eventName, "unknown exception");
        }
    }

    CallbackList& operator+=(const Callback& cb) {
        _list = Appended(_list, cb);
        return *this;
    }
    CallbackList& operator-=(const Callback& cb) {
        _list = Removed(_list, cb);
        return *this;
    }

    /// Calls every callback, in the order they were added; nothing when empty. The list is
    /// taken when the raise begins: changes made by a callback count from the next raise.
    void Invoke(Args... args) const { Raise(_list, "callback list", args...); }
    void operator()(Args... args) const { Invoke(args...); }

    bool empty() const { return !_list || _list->empty(); }
    size_t size() const { return _list ? _list->size() : 0; }
    /// Number of entries equal to cb.
    size_t Count(const Callback& cb) const {
        return _list ? size_t(std::count(_list->begin(), _list->end(), cb)) : 0;
    }
    const Snapshot& snapshot() const { return _list; }
    void Clear() { _list.reset(); }

private:
    Snapshot _list;
};
