// The truck tools' fixture: every game type and the headless modules (physics, scripted
// input, tweens), a counter of level completions, and helpers to build small rigs.
#pragma once

#include "app/GameModules.h"
#include "game/events/EventsManager.h"
#include "tests/support/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"

namespace toolstest {

inline int completions = 0;
inline void CountCompletion() {
    ++completions;
}

class ToolsTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventsManager::ClearAll();
        completions = 0;
        EventsManager::OnLevelComplete += &CountCompletion;
    }
    void TearDown() override {
        EventsManager::ClearAll();
        EngineTest::TearDown();
    }

    static engine::GameObject* Make(const char* name, engine::Vector3 position = {},
                                    engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(position);
        return go;
    }
    /// A solid box of size metres centred at position.
    static engine::GameObject* Box(const char* name, engine::Vector3 position, engine::Vector3 size,
                                   int layer = 0) {
        auto* go = Make(name, position);
        go->SetLayer(layer);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
};

} // namespace toolstest
