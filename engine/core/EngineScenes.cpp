#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

Scene Engine::CreateScene(std::string name, int buildIndex, std::string path) {
    Scene s;
    s.handle = _nextSceneHandle++;
    s.name = std::move(name);
    s.buildIndex = buildIndex;
    s.path = std::move(path);
    _scenes.push_back(s);
    return s;
}

Scene Engine::activeScene() const {
    const Scene* s = FindScene(_activeScene);
    return s ? *s : Scene{};
}

void Engine::SetActiveScene(int handle) {
    if (FindScene(handle)) _activeScene = handle;
}

const Scene* Engine::FindScene(int handle) const {
    for (auto& s : _scenes)
        if (s.handle == handle) return &s;
    return nullptr;
}

std::vector<Scene> Engine::loadedScenes() const {
    std::vector<Scene> out;
    for (auto& s : _scenes)
        if (s.isLoaded && s.handle != kDontDestroyOnLoadScene) out.push_back(s);
    return out;
}

void Engine::MarkSceneLoaded(int handle, bool loaded) {
    for (auto& s : _scenes)
        if (s.handle == handle) s.isLoaded = loaded;
}

void Engine::UnloadScene(int handle) {
    // Roots first, then destroy: destroying a root frees its children, which a walk over all
    // objects would otherwise still visit. Refs skip roots that callbacks destroyed meanwhile.
    // Callbacks may create objects in the scene meanwhile (an OnDestroy that spawns an effect);
    // they go too, in further rounds.
    for (int round = 0; round < 16; ++round) {
        std::vector<Ref<GameObject>> roots;
        for (GameObject* go : AllObjects())
            if (go->sceneHandle() == handle && !go->transform()->parent()) roots.emplace_back(go);
        if (roots.empty()) break;
        for (auto& root : roots)
            if (GameObject* go = root.get()) DestroyGameObject(go);
    }
    std::erase_if(_scenes, [handle](const Scene& s) { return s.handle == handle; });
    if (_activeScene == handle) {
        _activeScene = 0;
        for (auto& s : _scenes)
            if (s.handle != kDontDestroyOnLoadScene) {
                _activeScene = s.handle;
                break;
            }
    }
}

void Engine::MoveToScene(GameObject* root, int handle) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->_sceneHandle = handle;
        for (Transform* c : g->transform()->children())
            stack.push_back(c->gameObject());
    }
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* g : Engine::Get().AllObjects())
        if (g->sceneHandle() == handle && !g->transform()->parent()) out.push_back(g);
    return out;
}

} // namespace engine
