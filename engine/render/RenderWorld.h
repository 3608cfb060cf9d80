// The enabled render components, kept by their OnEnable/OnDisable (so destroyed components
// are never seen). Internal to the render module.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Light;
class Renderer;
class Outline;

struct RenderWorld {
    std::vector<Renderer*> renderers;
    /// The renderers that advance every frame (Renderer::simulates), in the order of renderers.
    std::vector<Renderer*> simulated;
    std::vector<Light*> lights;
    std::vector<Camera*> cameras;
    std::vector<Outline*> outlines;
    /// The frame number of the frame being drawn (for Renderer::isVisible).
    long frame = 0;

    static RenderWorld& Get();

    template <class T> static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T> static void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
};

} // namespace engine
