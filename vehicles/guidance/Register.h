// Registers the guidance aids (CarText, OffscreenIndicator) with the type registry. Call after
// RegisterSingletonTypes.
#pragma once

void RegisterGuidanceTypes();
