// See RenderSystem.h: RegisterRenderTypes() registers the render types and asset loaders.
#pragma once

#include "engine/render/RenderSystem.h"
