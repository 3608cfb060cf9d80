// Registers the path helpers of the level world (SurfaceWalker, UpdateSplinePoint).
#pragma once

void RegisterSplineHelperTypes();
