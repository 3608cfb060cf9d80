/*
 * Gives each engine object its id and life token, and passes requests to destroy or keep an object
 * on to the engine. Those requests do nothing for a null object or when no engine exists.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object() : _instanceId(g_nextInstanceId++), _life(std::make_shared<LifeToken>()) {
    _life->object = this;
}

Object::~Object() {
    // Refs share the token and outlive the object, so this write is what turns them false and
    // keeps them from using the dead pointer.
    _life->alive = false;
    _life->object = nullptr;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj || !Engine::Exists()) return;
    Engine::Get().DestroyLater(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || !Engine::Exists()) return;
    Engine::Get().DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj || !Engine::Exists()) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    // Only a root object can be kept; for a child, keeping its root keeps it too.
    Transform* root = go->transform()->root();
    Engine::Get().MoveToScene(root->gameObject(), Engine::kDontDestroyOnLoadScene);
}

} // namespace engine
