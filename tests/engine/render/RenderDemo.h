// Extra objects on the RenderCheck scene that show every kind of renderer at once (for
// looking at a screenshot, and for the renderer benchmark's variety).
#pragma once

namespace rendercheck {
void AddDemoObjects();
}
