/*
 * Registers FpsLabel by name with its base class and the fields text, updateInterval and format,
 * using one chained call.
 */
#include "engine/console/DebugConsole.h"
#include "engine/console/FpsLabel.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterConsoleTypes() {
    TypeRegistry::Instance()
        .Component<FpsLabel, MonoBehaviour>("FpsLabel")
        .CC_FIELD(FpsLabel, text)
        .CC_FIELD(FpsLabel, updateInterval)
        .CC_FIELD(FpsLabel, format);
}

} // namespace engine
