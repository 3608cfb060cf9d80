// Scene loading by build index: the next-frame load, background loads with held activation,
// objects kept across loads, and bad scenes that leave the current one alone.
#include "tests/engine/scene/SceneTestTypes.h"

#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

namespace scenetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Index 0 holds the scene most tests start from, index 1 the one they switch to, and index 2 one
// that cannot be loaded. Indices 7 and 9, used below, are absent from the build list on purpose.
class SceneManagerTest : public SceneTest {
protected:
    // The files are on disk before the base SetUp runs. WriteScene already works here because the
    // temporary root is a member created together with the fixture.
    void SetUp() override {
        WriteScene("build.json", R"({"scenes": [
            {"buildIndex": 0, "file": "Start.json"},
            {"buildIndex": 1, "file": "Play.json"},
            {"buildIndex": 2, "file": "Broken.json"}]})");
        WriteScene("Start.json", R"({"objects": [
            {"name": "Menu", "components": [{"type": "Probe"}]},
            {"name": "Keeper", "components": [{"type": "Probe"}], "children": [{"name": "KeeperChild"}]}]})");
        // Road refers to id 2, which the file declares only later, as Road's own child. The
        // reference can be resolved only once both objects are known. Sky needs no id since
        // nothing refers to it.
        WriteScene("Play.json", R"({"objects": [
            {"id": 1, "name": "Road", "components": [{"type": "Probe", "fields": {"target": {"ref": 2}}}],
             "children": [{"id": 2, "name": "Lane", "components": [{"type": "Probe"}]}]},
            {"name": "Sky", "components": [{"type": "Probe"}]}]})");
        // The valid object comes first, so a loader that built objects while still reading would
        // leave "Fine" behind. The name checks after a failed load would show it.
        WriteScene("Broken.json", R"({"objects": [
            {"name": "Fine", "components": [{"type": "Probe"}]},
            {"name": "Bad", "components": [{"type": "Probe", "fields": {"count": "many"}}]}]})");
        SceneTest::SetUp();
    }

    // Children are listed as well as roots, in the order AllObjects gives them. Callers compare
    // with ElementsAre, so a change in that order fails a test just as a missing object does.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (GameObject* g : GameObject::AllObjects())
            out.push_back(g->name());
        return out;
    }
};

TEST_F(SceneManagerTest, BuildListAndNextFrameLoad) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_THAT(Names(), ElementsAre("Menu", "Keeper", "KeeperChild"));

    // Drops what the first scene recorded while waking, so the list compared below holds only the
    // switch from Start to Play.
    Events().clear();
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0) << "the load happens in the next frame";
    // One frame covers the whole switch: the old scene is torn down, the new one wakes, and its
    // Start calls run too.
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Play");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_THAT(Names(), ElementsAre("Road", "Lane", "Sky"));
    // The old scene goes first (OnDisable, OnDestroy), then the new one wakes, all Awakes
    // before any Start.
    EXPECT_THAT(Events(),
                ElementsAre("OnDisable:Menu", "OnDestroy:Menu", "OnDisable:Keeper", "OnDestroy:Keeper",
                            "Awake:Road", "OnEnable:Road", "Awake:Lane", "OnEnable:Lane", "Awake:Sky",
                            "OnEnable:Sky", "Start:Road", "Start:Lane", "Start:Sky"));
    // Lane wakes after Road, yet Road's reference to it was already set in Road's Awake.
    // References are therefore resolved for the whole scene before any object wakes.
    auto* road = GameObject::Find("Road")->GetComponent<Probe>();
    EXPECT_EQ(road->target.get(), GameObject::Find("Lane"));
    EXPECT_TRUE(road->targetAtAwake);

    // An unknown index is reported through the log by the end of the next frame, and Play stays
    // the active scene.
    LogCapture log;
    SceneManager::LoadScene(7);
    Step();
    EXPECT_TRUE(log.Contains("no scene with build index 7", LogType::Error));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(SceneManagerTest, EveryObjectOfALoadedSceneIsActiveBeforeTheFirstAwake) {
    // An Awake may find any object of its scene (another root, a child below it), though
    // that object's own Awake may not have run yet.
    std::vector<std::string> seen;
    // The hook is static and captures a local by reference, so no Probe may wake once this test
    // body has ended. The fixture resets it when it registers types for the next test.
    Probe::awakeHook = [&](Probe* p) {
        // Road wakes first and must already find Sky, the last root in the file; activating
        // objects one at a time would give "Road misses Sky". Sky has no children but still passes
        // the second check, because the search for a Probe includes the object it starts from.
        seen.push_back(
            p->name() + (GameObject::Find("Sky") ? " sees Sky" : " misses Sky") +
            (p->GetComponentInChildren<Probe>() && GameObject::Find("Lane") ? ", Lane" : ", no Lane"));
    };
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    EXPECT_THAT(seen, ElementsAre("Road sees Sky, Lane", "Lane sees Sky, Lane", "Sky sees Sky, Lane"));
}

TEST_F(SceneManagerTest, ObjectsKeptAcrossLoadsSurvive) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    GameObject* keeper = GameObject::Find("Keeper");
    // Passing a component keeps its whole GameObject, and KeeperChild goes along as part of the
    // hierarchy.
    Object::DontDestroyOnLoad(keeper->GetComponent<Probe>());
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. That is
    // how the test tells Menu, which goes, from Keeper, which stays.
    Ref<GameObject> keep(keeper);
    Ref<GameObject> menu(GameObject::Find("Menu"));
    Events().clear();
    SceneManager::LoadScene(1);
    Step();
    EXPECT_FALSE(menu);
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->sceneHandle(), Engine::kDontDestroyOnLoadScene);
    EXPECT_NE(keep->transform()->Find("KeeperChild"), nullptr);
    EXPECT_THAT(Names(), ElementsAre("Keeper", "KeeperChild", "Road", "Lane", "Sky"));
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "OnDestroy:Keeper"), 0);
    // And again: a second load keeps it too.
    SceneManager::LoadScene(0);
    Step();
    EXPECT_TRUE(keep);
    // Scene 0 brings its own Keeper, and nothing merges it with the kept one by name. Two kept
    // objects plus the three from the file make five, the kept ones first.
    EXPECT_THAT(Names(), ElementsAre("Keeper", "KeeperChild", "Menu", "Keeper", "KeeperChild"));
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Set before the first Step, so that no frame can activate the scene while the test is still
    // preparing.
    op->allowSceneActivation = false;
    int completedCalls = 0;
    op->completed = [&](AsyncOperation& o) {
        ++completedCalls;
        EXPECT_TRUE(o.isDone());
    };
    EXPECT_EQ(op->progress(), 0.0f);
    float last = 0.0f;
    // Twenty frames are far more than this small file needs. Progress may stand still but not
    // fall, and it may not pass 0.9 while activation is held; the check after the loop makes sure
    // it got there.
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        EXPECT_GE(op->progress(), last);
        EXPECT_LE(op->progress(), 0.9f);
        last = op->progress();
        EXPECT_FALSE(op->isDone());
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_THAT(Names(), ElementsAre("Menu", "Keeper", "KeeperChild"))
        << "nothing of the new scene exists yet";
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);

    // With the reading finished, one frame is enough to activate. The callback must have run
    // exactly once and must have seen the operation as done.
    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completedCalls, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_THAT(Names(), ElementsAre("Road", "Lane", "Sky"));
}

TEST_F(SceneManagerTest, BadScenesFailAndLeaveTheCurrentSceneAlone) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    LogCapture log;
    // The error path counts from zero: /objects/1/components/0 is the first component of the
    // second object, "Bad".
    EXPECT_FALSE(SceneManager::LoadSceneNow(2));
    EXPECT_TRUE(log.Contains("Broken.json: /objects/1/components/0/fields/count: expected an integer",
                             LogType::Error));
    EXPECT_THAT(Names(), ElementsAre("Menu", "Keeper", "KeeperChild")) << "no half-built scene";

    // Both calls return an operation even though neither scene can load, so the failure shows in
    // failed() and not in a null result. A failed operation also counts as done, which is what
    // ends the loop; five frames is the limit.
    auto op = SceneManager::LoadSceneAsync(2);
    auto badIndex = SceneManager::LoadSceneAsync(9);
    for (int i = 0; i < 5 && !(op->isDone() && badIndex->isDone()); ++i)
        Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_THAT(op->error(), ::testing::HasSubstr("expected an integer"));
    EXPECT_TRUE(badIndex->failed());
    EXPECT_THAT(Names(), ElementsAre("Menu", "Keeper", "KeeperChild"));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
}

TEST_F(SceneManagerTest, ASceneIsReadAgainOnlyWhenItsFileChanges) {
    // Loading the same scene again builds fresh objects, their references resolved anew.
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    // Changes only the live object. The second load must give "Road" again, which shows that play
    // does not write back into the scene data that loads are built from.
    GameObject::Find("Road")->SetName("Renamed while playing");
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    EXPECT_THAT(Names(), ElementsAre("Road", "Lane", "Sky"));
    EXPECT_EQ(GameObject::Find("Road")->GetComponent<Probe>()->target.get(), GameObject::Find("Lane"));

    // A changed file is what the next load builds, by either way of loading.
    WriteScene("Play.json", R"({"objects": [{"name": "Bridge", "components": [{"type": "Probe"}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    EXPECT_THAT(Names(), ElementsAre("Bridge"));
    WriteScene("Play.json", R"({"objects": [{"name": "Tunnel"}]})");
    // Tests the background path separately, since it too has to notice the new file and not build
    // Bridge from what the previous load read.
    auto op = SceneManager::LoadSceneAsync(1);
    for (int i = 0; i < 10 && !op->isDone(); ++i)
        Step();
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_THAT(Names(), ElementsAre("Tunnel"));

    // A file broken since its last load fails as any bad scene does; mended, it loads again.
    WriteScene(
        "Play.json",
        R"({"objects": [{"name": "Tunnel", "components": [{"type": "Probe", "fields": {"count": "x"}}]}]})");
    {
        // The block limits the capture to the failing load.
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadSceneNow(1));
        EXPECT_TRUE(log.Contains("Play.json: /objects/0/components/0/fields/count: expected an integer",
                                 LogType::Error));
    }
    EXPECT_THAT(Names(), ElementsAre("Tunnel"));
    // This is the same text that loaded before the file was broken. It has to build again, so the
    // failure in between must not be remembered for the path.
    WriteScene("Play.json", R"({"objects": [{"name": "Tunnel"}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    EXPECT_THAT(Names(), ElementsAre("Tunnel"));
}

} // namespace
} // namespace scenetest
