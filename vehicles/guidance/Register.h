// Registers the guidance aids (the guide line, the off-screen arrow, the path indicator and
// the vehicle's text bubble) with their serialised fields and the methods event lists call.
// Call after RegisterSingletonTypes, the engine's registrations (render, UI, vcam, spline),
// RegisterCarTypes and RegisterDashboardTypes.
#pragma once

void RegisterGuidanceTypes();
