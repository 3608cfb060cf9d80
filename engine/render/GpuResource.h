// GpuResource: what a render back end keeps on the GPU for a mesh or a texture (buffers,
// texture names). The mesh or texture owns it, so it goes when they do; the back end that
// made it frees its objects then, if their context still lives. Render back ends only.
#pragma once

namespace engine {

struct GpuResource {
    virtual ~GpuResource() = default;
};

} // namespace engine
