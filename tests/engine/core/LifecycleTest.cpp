// Lifecycle order, activation, destruction and references, recorded by a test behaviour.
#include "tests/support/EngineTest.h"

#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// A recording behaviour appends "label.Callback" strings to this one shared log, and most tests
// compare it with the exact sequence they expect after creating, activating, disabling or
// destroying objects and stepping frames. The fixture empties it before each test; within a test
// it keeps growing until cleared by hand, so an expectation covers everything since the last
// clear. Labels are handed over through a second global, because Awake can run before AddComponent
// returns. The remaining checks cover references, scene unloading and lookup by path or tag.
std::vector<std::string> g_log;

// Set this before AddComponent; it keeps its last value until assigned again, even from one test
// to the next.
std::string g_nextLabel = "R";

class Recorder : public MonoBehaviour {
public:
    // Copied at construction, so changing the global later does not rename an existing recorder.
    std::string label = g_nextLabel;
    // Silences only FixedUpdate, Update and LateUpdate; the other callbacks are logged regardless,
    // and onUpdate still runs.
    bool logFrames = true;
    std::function<void(Recorder*)> onUpdate;

protected:
    void Awake() override { g_log.push_back(label + ".Awake"); }
    void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
    void Start() override { g_log.push_back(label + ".Start"); }
    void FixedUpdate() override {
        if (logFrames) g_log.push_back(label + ".FixedUpdate");
    }
    void Update() override {
        if (logFrames) g_log.push_back(label + ".Update");
        // Runs after this behaviour's own entry, so whatever the hook triggers is logged behind
        // it, as in "H.Update" then "N.Awake".
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override {
        if (logFrames) g_log.push_back(label + ".LateUpdate");
    }
    void OnDisable() override { g_log.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
    Recorder* Make(const std::string& name, bool frames = false, Transform* parent = nullptr) {
        g_nextLabel = name;
        GameObject* go = GameObject::Create(name, parent);
        auto* r = go->AddComponent<Recorder>();
        // Awake and OnEnable may already be logged here, but the frame callbacks wait for a Step,
        // so the flag is set in time.
        r->logFrames = frames;
        return r;
    }
    using Log = std::vector<std::string>;
};

TEST_F(LifecycleTest, NewObjectAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    // AddComponent on an active object runs Awake and OnEnable immediately.
    Make("A", true);
    EXPECT_EQ(g_log, (Log{"A.Awake", "A.OnEnable"}));
    g_log.clear();
    // 1/60 s frames: the first frame has no fixed step (0.0167 < 0.02).
    Step();
    EXPECT_EQ(g_log, (Log{"A.Start", "A.Update", "A.LateUpdate"}));
    g_log.clear();
    Step();
    // Two frames add up to 0.0333 s, enough for one 0.02 s fixed step, which comes before Update.
    EXPECT_EQ(g_log, (Log{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    Recorder* r = Make("C", false, parent->transform());
    EXPECT_TRUE(g_log.empty());
    Step(3);
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(r->gameObject()->activeInHierarchy());
    EXPECT_TRUE(r->gameObject()->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(g_log, (Log{"C.Awake", "C.OnEnable"}));
    g_log.clear();
    // Toggled before any Step, so Start is still pending; it must survive the toggle and run once
    // in the next frame.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(g_log, (Log{"C.OnDisable", "C.OnEnable"})); // Awake only once
    g_log.clear();
    Step();
    EXPECT_EQ(g_log, (Log{"C.Start"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotEnableOrStart) {
    // Suspended so that SetEnabled(false) lands before Awake; on an active object OnEnable would
    // already be in the log.
    GameObject* go = GameObject::CreateSuspended("D");
    g_nextLabel = "D";
    auto* r = go->AddComponent<Recorder>();
    r->logFrames = false;
    r->SetEnabled(false);
    go->Resume();
    EXPECT_EQ(g_log, (Log{"D.Awake"}));
    Step(2);
    EXPECT_EQ(g_log, (Log{"D.Awake"}));
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(g_log, (Log{"D.Awake", "D.OnEnable", "D.Start"}));
    g_log.clear();
    r->SetEnabled(false);
    // Disabling twice is no change the second time, hence a single OnDisable.
    r->SetEnabled(false);
    EXPECT_EQ(g_log, (Log{"D.OnDisable"}));
}

TEST_F(LifecycleTest, SuspendedTreeWakesParentsFirstAndAllBeforeAnyStart) {
    GameObject* root = GameObject::CreateSuspended("Root");
    auto add = [](GameObject* g, const std::string& n) {
        g_nextLabel = n;
        g->AddComponent<Recorder>();
    };
    add(root, "Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    add(child, "Child");
    EXPECT_TRUE(g_log.empty());
    root->Resume();
    // Each object finishes its Awake and OnEnable pair before its child begins; no frame was
    // stepped, so no Start appears.
    EXPECT_EQ(g_log, (Log{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Recorder* victim = Make("V");
    Ref<Recorder> ref(victim);
    Make("K", true)->onUpdate = [&](Recorder*) {
        if (ref) Object::Destroy(ref.get());
    };
    Step(); // K destroys V during Update; V still gets this frame's callbacks
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsAssigned());
    EXPECT_TRUE(ref == nullptr);
    // Index of the first matching entry, or the log's size when there is none.
    auto pos = [](const std::string& s) { return std::find(g_log.begin(), g_log.end(), s) - g_log.begin(); };
    EXPECT_LT(pos("K.LateUpdate"), pos("V.OnDisable"));
    EXPECT_LT(pos("V.OnDisable"), pos("V.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAndImmediateIsNow) {
    Recorder* p = Make("P");
    Recorder* c = Make("C", false, p->transform());
    Ref<GameObject> child(c->gameObject());
    size_t before = engine->objectCount();
    Object::DestroyImmediate(p->gameObject());
    EXPECT_FALSE(child);
    // Two recorders and two transforms go as well, yet the count drops by 2: it counts game
    // objects, not components.
    EXPECT_EQ(engine->objectCount(), before - 2);
    // The whole tree is disabled, parent first, before the first OnDestroy.
    EXPECT_EQ(g_log, (Log{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.OnDisable", "C.OnDisable",
                          "P.OnDestroy", "C.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    Recorder* host = Make("H", true);
    bool added = false;
    host->onUpdate = [&](Recorder* self) {
        // Without this guard the second Step would add another recorder and put its Awake in the
        // log.
        if (added) return;
        added = true;
        g_nextLabel = "N";
        self->gameObject()->AddComponent<Recorder>();
    };
    Step();
    // N woke inside H.Update, but its Update waits for its Start on the next frame.
    EXPECT_EQ(g_log,
              (Log{"H.Awake", "H.OnEnable", "H.Start", "H.Update", "N.Awake", "N.OnEnable", "H.LateUpdate"}));
    g_log.clear();
    Step();
    EXPECT_EQ(g_log, (Log{"N.Start", "H.FixedUpdate", "N.FixedUpdate", "H.Update", "N.Update", "H.LateUpdate",
                          "N.LateUpdate"}));
}

TEST_F(LifecycleTest, KeptObjectsSurviveASceneUnload) {
    Recorder* kept = Make("Kept");
    Recorder* gone = Make("Gone");
    Object::DontDestroyOnLoad(kept);
    Ref<Recorder> k(kept), g(gone);
    // Taken before the switch, since activeScene() refers to the new scene afterwards.
    int old = engine->activeScene().handle;
    Scene next = engine->CreateScene("Next", 1);
    engine->SetActiveScene(next.handle);
    engine->UnloadScene(old);
    EXPECT_TRUE(k);
    EXPECT_FALSE(g);
    EXPECT_EQ(engine->activeScene().buildIndex, 1);
}

TEST_F(LifecycleTest, FindRespectsActivationAndPaths) {
    GameObject* car = GameObject::Create("Car");
    GameObject* wheel = GameObject::Create("Wheel", car->transform());
    car->SetTag("Player");
    EXPECT_EQ(GameObject::Find("Wheel"), wheel);
    EXPECT_EQ(GameObject::Find("Car/Wheel"), wheel);
    EXPECT_EQ(GameObject::FindWithTag("Player"), car);
    wheel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Wheel"), nullptr);
    EXPECT_EQ(car->transform()->Find("Wheel"), wheel->transform()); // Transform.Find sees inactive ones
    // The search includes the object itself, so car's own Transform is the first match.
    EXPECT_EQ(car->GetComponentInChildren<Transform>(false), car->transform());
}

} // namespace
