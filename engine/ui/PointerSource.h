// PointerSource: where the UI reads pointers from each frame. The default reads engine::Input
// (every touch, with the left mouse button as touch 0 while the mouse doubles as a touch; the
// mouse itself, with hover, when it does not). Other sources can be set for tools.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

#include <memory>
#include <vector>

namespace engine {

/// One pointer in one frame.
struct PointerSample {
    /// Touch finger id, or -1 for the mouse.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    /// Screen pixels, origin bottom left.
    Vector2 position;
    /// Went down in this frame.
    bool pressed = false;
    /// Went up (or was cancelled) in this frame; a pointer may press and release in one frame.
    bool released = false;
};

class PointerSource {
public:
    virtual ~PointerSource() = default;
    /// Appends the pointers of this frame.
    virtual void Poll(std::vector<PointerSample>& out) = 0;
};

/// Reads engine::Input.
class InputPointerSource : public PointerSource {
public:
    void Poll(std::vector<PointerSample>& out) override;
};

} // namespace engine
