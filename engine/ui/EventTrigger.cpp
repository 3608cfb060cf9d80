#include "engine/ui/EventTrigger.h"

#include "engine/core/Engine.h"

namespace engine {

EventTrigger::TriggerEvent& EventTrigger::Add(EventTriggerType id) {
    triggers.push_back({id, {}});
    return triggers.back().callback;
}

void EventTrigger::Execute(EventTriggerType id, const PointerEventData& e) {
    // By index: a callback may add entries (which can move the list).
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != id) continue;
        TriggerEvent callback = triggers[i].callback;
        Engine::SafeCall("EventTrigger", [&] { callback.Invoke(e); });
    }
}

} // namespace engine
