#include "world/behaviours/ColliderSetter.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <cmath>

using namespace engine;

void ColliderSetter::SetCollider() {
    for (auto& box : boxColliders) {
        if (!box) continue;
        Transform* t = box->transform();
        Vector3 s = t->localScale();
        if (s.x >= 0 && s.y >= 0 && s.z >= 0) continue;
        Vector3 size = box->size, c = box->center;
        t->SetLocalScale({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        box->size = {s.x * size.x, s.y * size.y, s.z * size.z};
        box->center = {s.x * c.x, s.y * c.y, s.z * c.z};
    }
}
