// Registers the progression analytics singleton (GameProgressionEvents) with the type
// registry. Call after RegisterSingletonTypes.
#pragma once

void RegisterAnalyticsTypes();
