/*
 * Copies the names and poses of env's children into data and writes them back by index, child i
 * from entry i. Matched bounds both write passes, so a list and a hierarchy of different lengths
 * never index past either end.
 */
#include "world/behaviours/GetNamesOfObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>

using namespace engine;

void GetNamesOfObjects::GetData() {
    if (!env) return;
    for (int i = 0; i < env->childCount(); ++i) {
        Transform* child = env->GetChild(i);
        // Entries are added at the end: with 3 children, a second run leaves 6 entries, and
        // SetData and SetName use only the first 3.
        data.emplace_back(child->gameObject()->name(), child->position(), child->rotation());
    }
}

int GetNamesOfObjects::Matched(const char* what) const {
    if (!env) {
        Debug::LogWarning(std::string("GetNamesOfObjects.") + what + ": no env root is set");
        return 0;
    }
    int n = std::min(int(data.size()), env->childCount());
    if (int(data.size()) > n)
        Debug::LogWarning(std::string("GetNamesOfObjects.") + what + ": " + std::to_string(data.size()) +
                          " entries but " + std::to_string(n) + " children under \"" +
                          env->gameObject()->name() + "\"; stopping at the last child");
    return n;
}

void GetNamesOfObjects::SetData() {
    int n = Matched("SetData");
    for (int i = 0; i < n; ++i) {
        Transform* child = env->GetChild(i);
        const Data& d = data[size_t(i)];
        // The name check guards against reordered children, as the index alone decides the
        // pairing.
        if (d.name == child->gameObject()->name()) {
            child->SetPosition(d.position);
            child->SetRotation(d.rotaion);
        } else {
            Debug::LogWarning(child->gameObject()->name() + "is not same _ " + std::to_string(i));
        }
    }
}

void GetNamesOfObjects::SetName() {
    int n = Matched("SetName");
    for (int i = 0; i < n; ++i)
        env->GetChild(i)->gameObject()->SetName(data[size_t(i)].name);
}
