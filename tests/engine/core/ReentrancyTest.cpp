// Callbacks that change the world under the frame loop: objects destroyed or created inside
// their own lifecycle callbacks, routines started mid-frame, hierarchies seen from Awake.
#include "tests/support/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Runs a hook from one of its callbacks; records the callbacks it received.
class Hooked : public MonoBehaviour {
public:
    std::vector<std::string>* log = nullptr;
    std::string label;
    std::function<void(Hooked*)> onAwake, onEnable, onDisable, onDestroy, onUpdate;

protected:
    void Record(const char* what) {
        if (log) log->push_back(label + "." + what);
    }
    void Awake() override {
        Record("Awake");
        if (onAwake) onAwake(this);
    }
    void OnEnable() override {
        Record("OnEnable");
        if (onEnable) onEnable(this);
    }
    void OnDisable() override {
        Record("OnDisable");
        if (onDisable) onDisable(this);
    }
    void OnDestroy() override {
        Record("OnDestroy");
        if (onDestroy) onDestroy(this);
    }
    void Update() override {
        if (onUpdate) onUpdate(this);
    }
};

class ReentrancyTest : public testsupport::EngineTest {
protected:
    /// A suspended object with a Hooked set up by `setup`, then resumed.
    Hooked* MakeHooked(const std::string& name, const std::function<void(Hooked*)>& setup,
                       Transform* parent = nullptr) {
        GameObject* go = GameObject::CreateSuspended(name, parent);
        auto* h = go->AddComponent<Hooked>();
        h->log = &log;
        h->label = name;
        setup(h);
        go->Resume();
        return h;
    }
    std::vector<std::string> log;
};

TEST_F(ReentrancyTest, AnObjectDestroyedNowFromItsOwnWakeCallbacksIsGoneSafely) {
    // Each row destroys the object from a different callback of its wake-up; the sanitizer
    // build catches any touch of the freed object on the way out.
    struct Row {
        const char* what;
        std::function<void(Hooked*, std::function<void(Hooked*)>)> install;
    };
    const std::vector<Row> rows = {
        {"Awake", [](Hooked* h, auto fn) { h->onAwake = fn; }},
        {"OnEnable", [](Hooked* h, auto fn) { h->onEnable = fn; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        log.clear();
        auto kill = [](Hooked* self) { Object::DestroyImmediate(self->gameObject()); };
        Ref<GameObject> parent(GameObject::Create("Parent"));
        Ref<GameObject> child;
        Hooked* h = MakeHooked(
            "Self", [&](Hooked* self) { row.install(self, kill); }, parent->transform());
        (void)h;
        EXPECT_FALSE(parent->transform()->childCount());
        EXPECT_EQ(log.back(), "Self.OnDestroy");
        // A tree activated through its root: the child's callback destroys the child.
        parent->SetActive(false);
        GameObject* c = GameObject::Create("Child", parent->transform());
        auto* hc = c->AddComponent<Hooked>();
        row.install(hc, kill);
        child = Ref<GameObject>(c);
        GameObject* sibling = GameObject::Create("Sibling", parent->transform());
        Ref<GameObject> sib(sibling);
        parent->SetActive(true);
        EXPECT_FALSE(child);
        ASSERT_TRUE(sib);
        EXPECT_TRUE(sibling->activeInHierarchy()) << "the rest of the tree still wakes";
        Step();
        Object::DestroyImmediate(parent.get());
    }
}

TEST_F(ReentrancyTest, ChildrenAreActiveInTheHierarchyWhenTheirParentWakes) {
    // Awake and OnEnable may look down the hierarchy (GetComponentInChildren skips inactive
    // objects), as they can in the engine the game was written for.
    GameObject* root = GameObject::CreateSuspended("Root");
    auto* h = root->AddComponent<Hooked>();
    GameObject* child = GameObject::Create("Child", root->transform());
    child->AddComponent<Hooked>()->label = "child";
    Hooked* seenInAwake = nullptr;
    Hooked* seenInEnable = nullptr;
    h->onAwake = [&](Hooked* self) {
        for (Hooked* x : self->GetComponentsInChildren<Hooked>())
            if (x != self) seenInAwake = x;
    };
    h->onEnable = [&](Hooked* self) {
        for (Hooked* x : self->GetComponentsInChildren<Hooked>())
            if (x != self) seenInEnable = x;
    };
    root->Resume();
    EXPECT_NE(seenInAwake, nullptr);
    EXPECT_NE(seenInEnable, nullptr);

    // The same on a later activation.
    seenInEnable = nullptr;
    root->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    root->SetActive(true);
    EXPECT_NE(seenInEnable, nullptr);
}

TEST_F(ReentrancyTest, ObjectsCreatedWhileASceneUnloadsGoWithIt) {
    // An OnDestroy that spawns something (an effect, a replacement) during the unload must not
    // leave that object behind in a scene that no longer exists.
    Ref<GameObject> spawned;
    MakeHooked("Dying", [&](Hooked* h) {
        h->onDestroy = [&](Hooked*) { spawned = Ref<GameObject>(GameObject::Create("Spawned")); };
    });
    int old = engine->activeScene().handle;
    Scene next = engine->CreateScene("Next", 1);
    engine->UnloadScene(old);
    engine->SetActiveScene(next.handle);
    ASSERT_TRUE(spawned.IsAssigned());
    EXPECT_FALSE(spawned) << "the object spawned during the unload went with its scene";
}

TEST_F(ReentrancyTest, DestroyingTheParentFromAChildsOnDestroyRunsEachOnDestroyOnce) {
    GameObject* parent = GameObject::Create("P");
    Ref<GameObject> p(parent);
    MakeHooked(
        "C",
        [&](Hooked* h) {
            h->onDestroy = [&](Hooked*) {
                if (GameObject* g = p.get()) Object::DestroyImmediate(g);
            };
        },
        parent->transform());
    MakeHooked(
        "D", [](Hooked*) {}, parent->transform());
    Object::DestroyImmediate(parent->transform()->GetChild(0)->gameObject());
    // The parent cannot go while its child's destruction is running: it goes at the frame's end.
    EXPECT_TRUE(p);
    EXPECT_EQ(parent->transform()->childCount(), 1);
    Step();
    EXPECT_FALSE(p);
    EXPECT_EQ(std::count(log.begin(), log.end(), "C.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "D.OnDestroy"), 1);
}

/// Destroys its victim from the application callbacks.
class Quitter : public MonoBehaviour {
public:
    Ref<GameObject> victim;
    int calls = 0;
    void OnApplicationFocus(bool) override { Strike(); }
    void OnApplicationQuit() override { Strike(); }

private:
    void Strike() {
        ++calls;
        if (GameObject* v = victim.get()) Object::DestroyImmediate(v);
    }
};

TEST_F(ReentrancyTest, ApplicationCallbacksSkipBehavioursThatAnEarlierOneDestroyed) {
    // Each application-wide callback walks every behaviour; one destroyed by an earlier
    // callback of the same walk must be skipped, not called (the sanitizer build sees it).
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "OnApplicationQuit" : "OnApplicationFocus");
        auto* first = GameObject::Create("First")->AddComponent<Quitter>();
        auto* second = GameObject::Create("Second")->AddComponent<Quitter>();
        first->victim = Ref<GameObject>(second->gameObject());
        Ref<Quitter> secondRef(second);
        if (quit)
            engine->Shutdown();
        else
            engine->SendApplicationFocus(true);
        EXPECT_FALSE(secondRef);
        if (!quit) {
            EXPECT_EQ(first->calls, 1);
            Object::DestroyImmediate(first->gameObject());
        }
    }
}

TEST_F(ReentrancyTest, HooksChangedWhileTheirPhaseRunsTakeEffectFromItsNextRun) {
    // Each frame runs the AfterUpdate list as it stood when the phase began: a hook removed by
    // an earlier one still runs that frame, one added runs from the next frame, and a later
    // change is picked up again after the list was reused unchanged.
    std::vector<std::string> ran;
    int second = 0, added = 0;
    engine->AddHook(EnginePhase::AfterUpdate, 1, [&] {
        ran.push_back("first");
        if (second) {
            engine->RemoveHook(second);
            second = 0;
            added = engine->AddHook(EnginePhase::AfterUpdate, 3, [&] { ran.push_back("added"); });
        }
    });
    second = engine->AddHook(EnginePhase::AfterUpdate, 2, [&] { ran.push_back("second"); });
    engine->AddHook(EnginePhase::EndOfFrame, 1, [&] { ran.push_back("end"); });
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "end"}));
    ran.clear();
    Step(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "added", "end", "first", "added", "end"}));
    ran.clear();
    engine->RemoveHook(added);
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "end"}));
}

} // namespace
