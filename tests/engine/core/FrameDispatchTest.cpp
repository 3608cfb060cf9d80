// Which behaviours the frame calls, and in what order: registration order in every phase
// whenever a behaviour started, Start before the first Update, behaviours added, destroyed,
// disabled or enabled during a pass, the slot lists after the end-of-frame compaction, and
// classes that declare only some of the frame methods (at any access, or through a base).
#include "tests/support/EngineTest.h"

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_calls;

void Note(const std::string& label, const char* what) {
    g_calls.push_back(label + "." + what);
}

/// Logs Start, FixedUpdate, Update and LateUpdate as X.S, X.F, X.U and X.L; runs `during`
/// (then forgets it) in its next Update.
class Walker : public MonoBehaviour {
public:
    std::string label;
    std::function<void(Walker*)> during;

protected:
    void Start() override { Note(label, "S"); }
    void FixedUpdate() override { Note(label, "F"); }
    void Update() override {
        Note(label, "U");
        if (auto f = std::move(during)) {
            during = nullptr;
            f(this);
        }
    }
    void LateUpdate() override { Note(label, "L"); }
};

// Classes with some of the frame methods, declared at different access levels.
class OnlyFixed : public MonoBehaviour {
protected:
    void FixedUpdate() override { Note("fixed", "F"); }
};
class OnlyLatePrivate : public MonoBehaviour {
private:
    void LateUpdate() override { Note("late", "L"); }
};
class PublicUpdateAndStart : public MonoBehaviour {
public:
    void Start() override { Note("pub", "S"); }
    void Update() override { Note("pub", "U"); }
};
/// Declares nothing itself; its base's Update must still run.
class InheritsUpdate : public PublicUpdateAndStart {};
class Silent : public MonoBehaviour {};

class FrameDispatchTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
    Walker* Add(const std::string& label, GameObject* on = nullptr) {
        if (!on) on = GameObject::Create(label);
        auto* w = on->AddComponent<Walker>();
        w->label = label;
        return w;
    }
    /// One frame's calls, space-separated.
    std::string Frame() {
        g_calls.clear();
        Step();
        std::ostringstream out;
        for (size_t i = 0; i < g_calls.size(); ++i)
            out << (i ? " " : "") << g_calls[i];
        return out.str();
    }
};

TEST_F(FrameDispatchTest, ChangesDuringAndBetweenFramesKeepRegistrationOrder) {
    // Three walkers A, B, C in that order. `before` runs before frame 1; `during` runs in A's
    // first Update; `between` after frame 1. Frames are 1/60 s with 0.02 s fixed steps: frame 1
    // has no fixed step, frame 2 and 3 one each.
    struct World {
        Walker *a, *b, *c;
        std::function<Walker*(const std::string&, GameObject*)> add;
    };
    struct Case {
        const char* name;
        std::function<void(World&)> before, during, between;
        std::string frame1, frame2, frame3;
    };
    const std::vector<Case> cases = {
        {"plain",
         {},
         {},
         {},
         "A.S B.S C.S A.U B.U C.U A.L B.L C.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L"},
        {"B enabled late starts then and runs in its place",
         [](World& w) { w.b->SetEnabled(false); },
         {},
         [](World& w) { w.b->SetEnabled(true); },
         "A.S C.S A.U C.U A.L C.L",
         "B.S A.F B.F C.F A.U B.U C.U A.L B.L C.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L"},
        {"B's object activated late",
         [](World& w) { w.b->gameObject()->SetActive(false); },
         {},
         [](World& w) { w.b->gameObject()->SetActive(true); },
         "A.S C.S A.U C.U A.L C.L",
         "B.S A.F B.F C.F A.U B.U C.U A.L B.L C.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L"},
        {"C disabled by A during Update misses the rest of the frame",
         {},
         [](World& w) { w.c->SetEnabled(false); },
         [](World& w) { w.c->SetEnabled(true); },
         "A.S B.S C.S A.U B.U A.L B.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L"},
        {"C destroyed later by A still runs this frame",
         {},
         [](World& w) { Object::Destroy(w.c); },
         {},
         "A.S B.S C.S A.U B.U C.U A.L B.L C.L",
         "A.F B.F A.U B.U A.L B.L",
         "A.F B.F A.U B.U A.L B.L"},
        {"B destroyed now by A is skipped at once",
         {},
         [](World& w) { Object::DestroyImmediate(w.b); },
         {},
         "A.S B.S C.S A.U C.U A.L C.L",
         "A.F C.F A.U C.U A.L C.L",
         "A.F C.F A.U C.U A.L C.L"},
        {"D added by A during Update waits for its Start next frame",
         {},
         [](World& w) { w.add("D", nullptr); },
         {},
         "A.S B.S C.S A.U B.U C.U A.L B.L C.L",
         "D.S A.F B.F C.F D.F A.U B.U C.U D.U A.L B.L C.L D.L",
         "A.F B.F C.F D.F A.U B.U C.U D.U A.L B.L C.L D.L"},
        {"D added to A's object during Update runs after C",
         {},
         [](World& w) { w.add("D", w.a->gameObject()); },
         {},
         "A.S B.S C.S A.U B.U C.U A.L B.L C.L",
         "D.S A.F B.F C.F D.F A.U B.U C.U D.U A.L B.L C.L D.L",
         "A.F B.F C.F D.F A.U B.U C.U D.U A.L B.L C.L D.L"},
        // Slots move down when A is gone; B, enabled after that, must still go before C, and
        // a newcomer after both.
        {"after a compaction a late starter keeps its place", [](World& w) { w.b->SetEnabled(false); },
         [](World& w) { Object::DestroyImmediate(w.a); },
         [](World& w) {
             w.b->SetEnabled(true);
             w.add("E", nullptr);
         },
         "A.S C.S A.U C.U C.L", "B.S E.S B.F C.F E.F B.U C.U E.U B.L C.L E.L",
         "B.F C.F E.F B.U C.U E.U B.L C.L E.L"},
        {"B's object deactivated by A during Update misses the rest of the frame",
         {},
         [](World& w) { w.b->gameObject()->SetActive(false); },
         [](World& w) { w.b->gameObject()->SetActive(true); },
         "A.S B.S C.S A.U C.U A.L C.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L"},
        {"B's parent deactivated by A during Update: B misses the rest of the frame",
         [](World& w) { w.b->transform()->SetParent(GameObject::Create("Holder")->transform()); },
         [](World& w) { w.b->transform()->parent()->gameObject()->SetActive(false); },
         [](World& w) { w.b->transform()->parent()->gameObject()->SetActive(true); },
         "A.S B.S C.S A.U C.U A.L C.L", "A.F B.F C.F A.U B.U C.U A.L B.L C.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L"},
        {"C disabled and enabled again by A in one Update runs as usual",
         {},
         [](World& w) {
             w.c->SetEnabled(false);
             w.c->SetEnabled(true);
         },
         {},
         "A.S B.S C.S A.U B.U C.U A.L B.L C.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L"},
        {"B's object destroyed now by A is skipped at once",
         {},
         [](World& w) { Object::DestroyImmediate(w.b->gameObject()); },
         {},
         "A.S B.S C.S A.U C.U A.L C.L",
         "A.F C.F A.U C.U A.L C.L",
         "A.F C.F A.U C.U A.L C.L"},
        // The compaction at the end of frame 2 moves B and C down a slot: B stays disabled
        // and C keeps running.
        {"a disabled behaviour stays out after a compaction moved it",
         {},
         {},
         [](World& w) {
             w.b->SetEnabled(false);
             Object::DestroyImmediate(w.a);
         },
         "A.S B.S C.S A.U B.U C.U A.L B.L C.L",
         "C.F C.U C.L",
         "C.F C.U C.L"},
        {"an Update that throws stops only its own call",
         {},
         [](World&) { throw std::runtime_error("broken update"); },
         {},
         "A.S B.S C.S A.U B.U C.U A.L B.L C.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L",
         "A.F B.F C.F A.U B.U C.U A.L B.L C.L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        World w;
        w.add = [this](const std::string& label, GameObject* on) { return Add(label, on); };
        w.a = Add("A");
        w.b = Add("B");
        w.c = Add("C");
        if (c.before) c.before(w);
        if (c.during) w.a->during = [&c, &w](Walker*) { c.during(w); };
        EXPECT_EQ(Frame(), c.frame1);
        if (c.between) c.between(w);
        EXPECT_EQ(Frame(), c.frame2);
        EXPECT_EQ(Frame(), c.frame3);
    }
}

TEST_F(FrameDispatchTest, StartAddingABehaviourStartsItInTheSamePass) {
    // A Start that adds a behaviour to an active object: the newcomer is awake at once and
    // starts in the same round, after the ones already waiting, so it runs its first Update
    // this frame.
    class Spawner : public MonoBehaviour {
    protected:
        void Start() override {
            Note("P", "S");
            auto* w = GameObject::Create("N")->AddComponent<Walker>();
            w->label = "N";
        }
    };
    GameObject::Create("P")->AddComponent<Spawner>();
    Add("A");
    EXPECT_EQ(Frame(), "P.S A.S N.S A.U N.U A.L N.L");
}

TEST_F(FrameDispatchTest, EachClassGetsTheFrameMethodsItDeclaresWhateverTheAccess) {
    GameObject* go = GameObject::Create("Mixed");
    go->AddComponent<OnlyFixed>();
    go->AddComponent<OnlyLatePrivate>();
    go->AddComponent<PublicUpdateAndStart>();
    go->AddComponent<InheritsUpdate>();
    go->AddComponent<Silent>();
    // A behaviour attached without its type known at compile time gets every method.
    auto* attached = static_cast<Walker*>(go->AttachComponent(std::make_unique<Walker>()));
    attached->label = "W";
    EXPECT_EQ(Frame(), "pub.S pub.S W.S pub.U pub.U W.U late.L W.L");
    EXPECT_EQ(Frame(), "fixed.F W.F pub.U pub.U W.U late.L W.L");
    for (auto& c : go->components()) {
        if (auto* b = CastTo<MonoBehaviour>(c.get())) {
            EXPECT_TRUE(b->started());
        }
    }
}

} // namespace
