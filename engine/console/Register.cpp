#include "engine/console/DebugConsole.h"
#include "engine/console/FpsLabel.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterConsoleTypes() {
    TypeRegistry::Instance()
        .Component<FpsLabel, MonoBehaviour>("FpsLabel")
        .Field("text", &FpsLabel::text)
        .Field("updateInterval", &FpsLabel::updateInterval)
        .Field("format", &FpsLabel::format);
}

} // namespace engine
