/*
 * Supplies the error logging that CallbackList::Raise calls, which keeps the engine's log header
 * out of the template's header.
 */
#include "game/events/CallbackList.h"

#include "engine/core/Log.h"

#include <string>

namespace gameevents {

void LogRaiseException(std::string_view event, const char* what) {
    engine::Debug::LogError("Exception in a callback of " + std::string(event) + ": " + what +
                            " (the remaining callbacks of this raise were skipped)");
}

} // namespace gameevents
