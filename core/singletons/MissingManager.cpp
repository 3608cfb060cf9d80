/*
 * Reports a missing manager once per calling component and manager type. A static list remembers
 * the reported pairs; each call first drops pairs that belong to another engine or to destroyed
 * callers, then searches the rest, and only a new pair is stored and logged.
 */
#include "core/singletons/MissingManager.h"

#include "core/singletons/TypeName.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Quellin::Core::Singletons {

namespace {

struct Warned {
    engine::Ref<engine::Component> caller;
    std::type_index manager;
};

/// The pairs already reported, for the engine that reported them.
struct WarnedList {
    // Stays 0 while no engine exists; a change of id empties the pairs.
    std::uint64_t engineId = 0;
    std::vector<Warned> pairs;
};

WarnedList& List() {
    static WarnedList list;
    return list;
}

} // namespace

void WarnMissingManager(const engine::Component& caller, std::type_index manager, std::string_view instead) {
    WarnedList& list = List();
    const std::uint64_t engineId = engine::Engine::Exists() ? engine::Engine::Get().id() : 0;
    if (list.engineId != engineId) {
        list.pairs.clear();
        list.engineId = engineId;
    }
    // Callers of earlier scenes are gone: forget them, so the list stays as small as the scene.
    std::erase_if(list.pairs, [](const Warned& w) { return !w.caller; });
    // Ref is built from a non-const pointer, hence the cast; the caller is only compared and named
    // here.
    auto* self = const_cast<engine::Component*>(&caller);
    for (const Warned& w : list.pairs)
        if (w.caller.get() == self && w.manager == manager) return;
    // Stored as a Ref, not a raw pointer, so the purge above can tell when the caller is gone.
    list.pairs.push_back({engine::Ref<engine::Component>(self), manager});
    const std::string name = ShortTypeName(manager);
    engine::Debug::LogWarning(
        ShortTypeName(typeid(caller)) + " on '" + caller.name() + "' needs " + name +
        ", which is not live: " +
        (instead.empty() ? "its calls to " + name + " are skipped" : std::string(instead)));
}

} // namespace Quellin::Core::Singletons
