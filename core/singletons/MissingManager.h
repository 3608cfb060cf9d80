// LiveManager: the call sites that reach a game manager through its static Instance. When the
// manager is not live (absent from the scene, or destroyed) the caller skips the call, or does
// what its design says for a missing manager; LiveManager says so in the log first, once: one
// warning per calling component and manager type, naming both. Each scene load makes fresh
// components, so a missing manager is reported once per scene load, not on every frame.
//
//   if (auto* ui = LiveManager(UiManager::Instance(), *this)) ui->levelTimer ...
#pragma once

#include <string_view>
#include <typeindex>

namespace engine {
class Component;
}

namespace Quellin::Core::Singletons {

/// Logs "<caller type> on '<name>' needs <manager>, which is not live: <instead>" (instead
/// defaults to the calls being skipped) the first time caller finds manager missing; later
/// calls for the same pair log nothing.
void WarnMissingManager(const engine::Component& caller, std::type_index manager,
                        std::string_view instead = {});

/// instance when it is live; otherwise nullptr, after the warning above. instead says what
/// the caller does without the manager, when that is more than skipping the call.
template <class M>
M* LiveManager(M* instance, const engine::Component& caller, std::string_view instead = {}) {
    if (!instance) WarnMissingManager(caller, typeid(M), instead);
    return instance;
}

} // namespace Quellin::Core::Singletons
