// EventListOf<A>: a designer event list whose code listeners may also take the event's value
// (a slider's new value, a pointer event). Designer calls and parameterless listeners run as
// in EventList; then the listeners that take the value, in the order added. The type
// registry stores it as an ordinary event list (see RegisterEventListField).
#pragma once

#include "engine/core/EventList.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

template <class A> class EventListOf : public EventList {
public:
    using EventList::AddListener;
    using EventList::RemoveListener;

    /// Adds a listener that receives the value; returns its id (distinct from the ids of
    /// parameterless listeners).
    int AddListener(std::function<void(A)> fn) {
        int id = kFirstId + _nextValueId++;
        _valueListeners.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        if (id >= kFirstId)
            std::erase_if(_valueListeners, [id](const Entry& e) { return e.id == id; });
        else
            EventList::RemoveListener(id);
    }
    void RemoveAllListeners() {
        EventList::RemoveAllListeners();
        _valueListeners.clear();
    }
    int listenerCount() const { return EventList::listenerCount() + int(_valueListeners.size()); }

    void Invoke(A value) const {
        EventList::Invoke();
        // A listener may remove listeners; iterate over a snapshot.
        auto snapshot = _valueListeners;
        for (auto& e : snapshot)
            e.fn(value);
    }

private:
    static constexpr int kFirstId = 1 << 24;
    struct Entry {
        int id;
        std::function<void(A)> fn;
    };
    std::vector<Entry> _valueListeners;
    int _nextValueId = 0;
};

/// Registers an EventListOf member as an event-list field of T (the type registry knows the
/// base class only).
template <class T, class A, class Builder>
void RegisterEventListField(Builder& builder, std::string name, EventListOf<A> T::*member) {
    builder.info().fields.push_back(
        {std::move(name), &FieldTypeOf<EventList>(), [member](void* self) -> void* {
             return static_cast<EventList*>(&(static_cast<T*>(self)->*member));
         }});
}

} // namespace engine
