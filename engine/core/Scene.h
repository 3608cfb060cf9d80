// A loaded scene as the engine tracks it: a handle, a name, its build index. Objects belong
// to exactly one scene; the don't-destroy-on-load scene keeps objects across scene loads.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
    int handle = 0;
    std::string name;
    std::string path;
    /// Index in the build list; -1 for scenes made in code.
    int buildIndex = -1;
    bool isLoaded = false;

    bool IsValid() const { return handle != 0; }
    /// Root objects of the scene, in order.
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return int(GetRootGameObjects().size()); }
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

} // namespace engine
