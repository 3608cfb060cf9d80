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
        // A box spans centre ± size / 2 whatever the size's sign, and a stored size must not be
        // negative (the file would not load again): the mirror lives in the centre alone.
        box->size = {std::fabs(s.x * size.x), std::fabs(s.y * size.y), std::fabs(s.z * size.z)};
        box->center = {s.x * c.x, s.y * c.y, s.z * c.z};
    }
}
