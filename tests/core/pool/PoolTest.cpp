// The object pool: building, handing out first in first out, growing by ten when empty,
// taking objects back, finding the pool by type and number, and the editor hooks.
#include "app/GameModules.h"
#include "core/fade/FadeSystem.h"
#include "core/pool/Character.h"
#include "core/pool/PoolingSystem.h"
#include "tests/support/EngineTest.h"

#include "engine/scene/Template.h"

#include <string>

using namespace engine;

namespace {

// Exercises the pool with small templates parsed from text instead of asset files. A template goes
// into a pool entry, the entries go into a pooling system, and its Init builds the inactive copies
// that requests then take from a queue and returns put back at its end. Tests follow this through
// the created and idle counts, the copies' transforms, and the log lines Init, Spawn and Reset, so
// a log capture has to exist before the calls it counts.
std::shared_ptr<const Template> MakeTemplate(const std::string& name, int id, bool poolable = true) {
    std::string components =
        poolable ? R"([{"type": "Character", "fields": {"_id": )" + std::to_string(id) + "}}]" : "[]";
    std::string error;
    auto t = Template::Parse(R"({"name": ")" + name + R"(", "components": )" + components + "}", name, error);
    // A fatal assertion can't be used in a function that returns a value, so a parse error is
    // reported here and the null template still goes back to the caller.
    EXPECT_TRUE(t) << error;
    return t;
}

class PoolTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override { cockpit::RegisterAllTypes(); }

    Pool MakePoolEntry(const std::string& name, int id, int size) {
        Pool p;
        p._prefab = MakeTemplate(name, id);
        p._ID = id;
        p._poolSize = size;
        return p;
    }
    // The entries have to be in place before Init, which builds the copies from them.
    PoolingSystem* MakeSystem(std::vector<Pool> pools) {
        auto* s = GameObject::Create("Pools")->AddComponent<PoolingSystem>();
        s->_pools = std::move(pools);
        s->Init();
        return s;
    }
    // Matches the whole message, so a line that merely contains the text isn't counted.
    static int Count(const LogCapture& log, const std::string& line) {
        int n = 0;
        for (const auto& e : log.Entries())
            n += e.message == line ? 1 : 0;
        return n;
    }
};

TEST_F(PoolTest, BuildsItsCopiesInactiveAndGrowsByTenWhenEmpty) {
    LogCapture log;
    PoolingSystem* s = MakeSystem({MakePoolEntry("Coin", 3, 3)});
    Pool& pool = s->_pools[0];
    ASSERT_TRUE(pool._poolParent);
    // The parent's name joins template name and number with a space, unlike the editor label,
    // which uses a dash.
    EXPECT_EQ(pool._poolParent->name(), "Coin 3");
    EXPECT_EQ(pool._poolParent->transform()->parent(), s->transform());
    EXPECT_TRUE(pool._poolParent->hideInHierarchy);
    Transform* parent = pool._poolParent->transform();
    ASSERT_EQ(parent->childCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(parent->GetChild(i)->gameObject()->activeSelf());
    EXPECT_EQ(Count(log, "Init"), 3);

    // Taking the last idle copy doesn't grow the pool; growth waits for a request that finds the
    // queue empty.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(s->GetObjectOfType<Character>(3), nullptr);
    EXPECT_EQ(pool.createdCount(), 3);
    // Drops the lines of the first build and the first three requests, so the counts below belong
    // to the fourth request.
    log.Clear();
    Character* fourth = s->GetObjectOfType<Character>(3);
    ASSERT_NE(fourth, nullptr);
    // 3 built at the start and 10 added make 13.
    EXPECT_EQ(pool.createdCount(), 13) << "an empty pool makes ten more, whatever its size";
    EXPECT_EQ(parent->childCount(), 13);
    EXPECT_EQ(Count(log, "Init"), 10);
    // All ten new copies are initialised, but Spawn is logged just for the one handed out.
    EXPECT_EQ(Count(log, "Spawn"), 1);
    EXPECT_FALSE(fourth->gameObject()->activeSelf()) << "the caller activates it";
    EXPECT_EQ(fourth->transform()->parent(), parent);
}

TEST_F(PoolTest, ATakenObjectComesBackResetAtTheParentsOriginAndQueuesLast) {
    PoolingSystem* s = MakeSystem({MakePoolEntry("Coin", 1, 3)});
    Transform* parent = s->_pools[0]._poolParent->transform();
    Character* a = s->GetObjectOfType<Character>();
    // Moves the object away from everything the return should restore: parent, position and active
    // state. The scale is changed too, to show that it isn't restored.
    a->transform()->SetParent(nullptr);
    a->transform()->SetPosition({5, 6, 7});
    a->transform()->SetLocalScale({2, 2, 2});
    a->gameObject()->SetActive(true);

    LogCapture log;
    s->BackToPool(1, a);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->parent(), parent);
    EXPECT_EQ(a->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(a->transform()->localScale(), Vector3(2, 2, 2)) << "scale is left as it was";
    EXPECT_EQ(Count(log, "Reset"), 1);

    // The two that stayed queued go first, then the one given back.
    Character* b = s->GetObjectOfType<Character>();
    Character* c = s->GetObjectOfType<Character>();
    EXPECT_NE(b, a);
    EXPECT_NE(c, a);
    EXPECT_NE(b, c);
    // With three copies the queue is now the two untouched ones and then a, so the third request
    // gets a back without growth.
    EXPECT_EQ(s->GetObjectOfType<Character>(), a);
}

TEST_F(PoolTest, RequestsReachOnlyThePoolOfTheirTypeAndNumber) {
    // The last entry has no template, so building and searching must get past an empty pool.
    PoolingSystem* s = MakeSystem({MakePoolEntry("Red", 1, 2), MakePoolEntry("Blue", 2, 2), Pool{}});
    Character* blue = s->GetObjectOfType<Character>(2);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->transform()->parent(), s->_pools[1]._poolParent->transform());
    EXPECT_EQ(s->_pools[0].idleCount(), 2);

    LogCapture log;
    EXPECT_EQ(s->GetObjectOfType<Character>(5), nullptr);
    // Number 1 does exist, as Red, so it is the type that rules this request out.
    EXPECT_EQ(s->GetObjectOfType<FadeSystem>(1), nullptr) << "a pool of characters serves no other type";
    EXPECT_TRUE(log.Entries().empty()) << "an unknown request is silent";

    blue->gameObject()->SetActive(true);
    s->BackToPool(5, blue);
    EXPECT_EQ(Count(log, "Type T or 5 not found in Pool!"), 1);
    // A single line in total also shows that the refused object wasn't reset.
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(blue->gameObject()->activeSelf()) << "the object stays where it is";
    // The type is spelled out because it can't be deduced from a null pointer.
    s->BackToPool<Character>(2, nullptr);
    // Two built less the one taken leaves 1; a queued null would make it 2.
    EXPECT_EQ(s->_pools[1].idleCount(), 1) << "nothing to give back";
}

TEST_F(PoolTest, EditorHooksLabelValidateAndHide) {
    Pool p = MakePoolEntry("Coin", 3, 1);
    p.SetName();
    EXPECT_EQ(p._name, "Coin-3");
    // Puts the entry out of step with its template, whose Character still carries 3, so validation
    // has something to correct.
    p._ID = 9;
    EXPECT_TRUE(p.ValidatePrefab());
    EXPECT_EQ(p._ID, 3) << "copied from the template's poolable";

    Pool plain;
    plain._prefab = MakeTemplate("Rock", 0, false);
    // Failing validation sets the number to -1, both for a template without a poolable component
    // and for no template at all.
    EXPECT_FALSE(plain.ValidatePrefab());
    EXPECT_EQ(plain._ID, -1);
    Pool empty;
    empty.SetName();
    EXPECT_EQ(empty._name, "");
    EXPECT_FALSE(empty.ValidatePrefab());
    EXPECT_EQ(empty._ID, -1);

    p._hideInHierarchy = false;
    // Without a parent transform the pool still makes its own parent object, which takes the flag
    // as set above.
    p.MakePool(nullptr);
    EXPECT_FALSE(p._poolParent->hideInHierarchy);
    p._hideInHierarchy = true;
    p.HideToggle();
    EXPECT_TRUE(p._poolParent->hideInHierarchy);
}

TEST_F(PoolTest, ACopyDestroyedWhileQueuedIsSkipped) {
    PoolingSystem* s = MakeSystem({MakePoolEntry("Coin", 1, 2)});
    Transform* parent = s->_pools[0]._poolParent->transform();
    // Destroyed at once, so the queue still holds an entry for a dead object when the next request
    // comes.
    Object::DestroyImmediate(parent->GetChild(0)->gameObject());
    Character* c = s->GetObjectOfType<Character>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->gameObject());
    // Of two copies one is destroyed and one taken, so this request finds no live copy and has to
    // build more.
    EXPECT_NE(s->GetObjectOfType<Character>(), nullptr) << "the pool grows past the lost copy";
}

} // namespace
