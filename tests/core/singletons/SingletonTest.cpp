// The singleton layer: registration and duplicates, persistence across scene loads, the
// initializer's order, the data asset and the game log lines.
#include "core/singletons/Singleton.h"
#include "core/singletons/GameData.h"
#include "core/singletons/GameLog.h"
#include "core/singletons/GameManager.h"
#include "core/singletons/Initializer.h"
#include "core/singletons/Register.h"

#include "engine/core/Application.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Register.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <fstream>

using namespace Quellin::Core::Singletons;
using engine::GameObject;
using engine::LogCapture;
using engine::LogType;

namespace {

std::vector<std::string> g_setups;

/// A manager that records its own set-up (which a duplicate must not reach).
template <class Self> class RecordingManager : public Singleton<Self> {
public:
    void Init() override {
        Singleton<Self>::Init();
        if (this->InstanceNotSelf()) return;
        g_setups.push_back(this->gameObject()->name());
    }
};
class AudioLikeManager final : public RecordingManager<AudioLikeManager> {};
class FadeLikeManager final : public RecordingManager<FadeLikeManager> {};
class PoolLikeManager final : public RecordingManager<PoolLikeManager> {};

const std::string kInitPrefix = "<b><color=#00be0e>Game Log : </color></b>";
const std::string kMessagePrefix = "<b><color=#22a7f0>Game Log : </color></b>";

class SingletonTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        assets = std::make_unique<testsupport::TempDir>();
        std::filesystem::create_directories(assets->path() + "/resources");
        std::filesystem::create_directories(assets->path() + "/scenes");
        // One scene with a persistent manager under a parent and a non-persistent one.
        std::ofstream(assets->path() + "/scenes/build.json")
            << R"({"scenes": [{"buildIndex": 0, "file": "Managers.json"}]})";
        std::ofstream(assets->path() + "/scenes/Managers.json") << R"({"objects": [
            {"name": "Managers", "children": [
                {"name": "Fade", "components": [
                    {"type": "FadeLikeManager", "fields": {"_initInAwake": true, "_dontDestroyOnLoad": true}}]}
            ]},
            {"name": "Pool", "components": [{"type": "PoolLikeManager", "fields": {"_initInAwake": true}}]}
        ]})";
        EngineTest::SetUp();
        g_setups.clear();
    }
    void Configure(engine::EngineConfig& config) override { config.assetRoots = {assets->path()}; }
    void RegisterTypes() override {
        EngineTest::RegisterTypes();
        engine::RegisterSceneTypes();
        RegisterSingletonTypes();
        auto& r = engine::TypeRegistry::Instance();
        r.Component<AudioLikeManager, SingletonBase>("AudioLikeManager");
        r.Component<FadeLikeManager, SingletonBase>("FadeLikeManager");
        r.Component<PoolLikeManager, SingletonBase>("PoolLikeManager");
    }
    /// Writes resources/GameData.json and starts a new run that reads it.
    void WriteGameData(const std::string& json) {
        std::ofstream(assets->path() + "/resources/GameData.json") << json;
        Restart();
    }

    /// A manager on its own object, configured before it wakes.
    template <class T>
    T* MakeManager(const std::string& name, bool initInAwake, bool persistent = false,
                   engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::CreateSuspended(name, parent);
        T* m = go->AddComponent<T>();
        m->_initInAwake = initInAwake;
        m->_dontDestroyOnLoad = persistent;
        go->Resume();
        return m;
    }

    std::unique_ptr<testsupport::TempDir> assets;
};

TEST_F(SingletonTest, TheFirstToInitialiseWinsAndDuplicatesRemoveThemselves) {
    LogCapture log;
    auto* first = MakeManager<AudioLikeManager>("First", true);
    auto* second = MakeManager<AudioLikeManager>("Second", true);
    EXPECT_EQ(AudioLikeManager::Instance(), first);
    EXPECT_TRUE(first->Initialized());
    EXPECT_FALSE(second->Initialized());
    Step();
    // The duplicate took its whole object with it; its own set-up never ran.
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
    EXPECT_NE(GameObject::Find("First"), nullptr);
    EXPECT_EQ(AudioLikeManager::Instance(), first);
    EXPECT_EQ(g_setups, std::vector<std::string>{"First"});
    EXPECT_EQ(log.Count(LogType::Info), 1);

    // Initialising the registered component a second time removes it too.
    first->Init();
    Step();
    EXPECT_EQ(GameObject::Find("First"), nullptr);
    // A non-persistent manager unregisters when destroyed.
    EXPECT_EQ(AudioLikeManager::Instance(), nullptr);
}

TEST_F(SingletonTest, APersistentManagerSurvivesSceneReloadsAndStaysRegistered) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    FadeLikeManager* kept = FadeLikeManager::Instance();
    PoolLikeManager* firstPool = PoolLikeManager::Instance();
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(firstPool, nullptr);
    // Registering moved the persistent one out from under its parent and out of the scene.
    EXPECT_EQ(kept->transform()->parent(), nullptr);
    EXPECT_EQ(kept->gameObject()->sceneHandle(), engine::Engine::kDontDestroyOnLoadScene);

    // Reloading the scene: the reloaded copy of the persistent manager removes itself, and
    // being persistent too, its destruction leaves the registration alone. The
    // non-persistent manager went with the old scene, and the new copy registers.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
    Step();
    EXPECT_EQ(FadeLikeManager::Instance(), kept);
    EXPECT_EQ(GameObject::FindObjectsOfType<FadeLikeManager>().size(), 1u);
    PoolLikeManager* secondPool = PoolLikeManager::Instance();
    ASSERT_NE(secondPool, nullptr);
    EXPECT_NE(secondPool, firstPool);
    EXPECT_EQ(g_setups, (std::vector<std::string>{"Fade", "Pool", "Pool"}));
}

TEST_F(SingletonTest, ADestroyedNonPersistentManagerMakesRoomForTheNextOne) {
    auto* pool = MakeManager<PoolLikeManager>("Pool", true);
    ASSERT_EQ(PoolLikeManager::Instance(), pool);
    GameObject::DestroyImmediate(pool->gameObject());
    EXPECT_EQ(PoolLikeManager::Instance(), nullptr);
    auto* next = MakeManager<PoolLikeManager>("Pool (next scene)", true);
    EXPECT_EQ(PoolLikeManager::Instance(), next);
    EXPECT_EQ(g_setups, (std::vector<std::string>{"Pool", "Pool (next scene)"}));
}

TEST_F(SingletonTest, AManagerBelongsToTheEngineItRegisteredUnder) {
    // While its engine shuts down, a persistent manager is still registered (a component
    // quitting may read it); the next engine in the process starts with none, as a new process
    // would, and its own copy registers.
    static FadeLikeManager* seenAtQuit = nullptr;
    struct QuitReader : engine::MonoBehaviour {
        void OnApplicationQuit() override { seenAtQuit = FadeLikeManager::Instance(); }
    };
    seenAtQuit = nullptr;
    auto* fade = MakeManager<FadeLikeManager>("Fade", true, true);
    GameObject::Create("Reader")->AddComponent<QuitReader>();
    Restart();
    EXPECT_EQ(seenAtQuit, fade);
    EXPECT_EQ(FadeLikeManager::Instance(), nullptr);
    auto* next = MakeManager<FadeLikeManager>("Fade (next engine)", true, true);
    EXPECT_EQ(FadeLikeManager::Instance(), next);
    EXPECT_EQ(g_setups, (std::vector<std::string>{"Fade", "Fade (next engine)"}));
}

TEST_F(SingletonTest, TheInitializerRunsItsListInOrderAndSkipsEntriesSwitchedOffOrEmpty) {
    GameObject* scene = GameObject::CreateSuspended("Scene");
    auto add = [&](auto* tag, const std::string& name, bool initInAwake) {
        using T = std::remove_pointer_t<decltype(tag)>;
        GameObject* go = GameObject::Create(name, scene->transform());
        T* m = go->AddComponent<T>();
        m->_initInAwake = initInAwake;
        return m;
    };
    auto* audio = add((AudioLikeManager*)nullptr, "Audio", false);
    auto* fade = add((FadeLikeManager*)nullptr, "Fade", false);
    auto* pool = add((PoolLikeManager*)nullptr, "Pool", false);
    auto* init = scene->AddComponent<Initializer>();
    init->_singletons = {
        {engine::Ref<SingletonBase>(pool), true},
        {engine::Ref<SingletonBase>(), true},      // no manager set
        {engine::Ref<SingletonBase>(fade), false}, // switched off
        {engine::Ref<SingletonBase>(audio), true},
    };
    scene->Resume();
    EXPECT_EQ(g_setups, (std::vector<std::string>{"Pool", "Audio"}));
    EXPECT_EQ(FadeLikeManager::Instance(), nullptr);
    EXPECT_FALSE(fade->Initialized());
    Step();
    EXPECT_NE(GameObject::Find("Scene/Fade"), nullptr); // skipped, not removed
}

TEST_F(SingletonTest, AnEntrySwitchedOffStillInitialisesItselfWhenItWakes) {
    GameObject* scene = GameObject::CreateSuspended("Scene");
    GameObject* go = GameObject::Create("Fade", scene->transform());
    auto* fade = go->AddComponent<FadeLikeManager>();
    fade->_initInAwake = true;
    scene->AddComponent<Initializer>()->_singletons = {{engine::Ref<SingletonBase>(fade), false}};
    scene->Resume();
    EXPECT_EQ(FadeLikeManager::Instance(), fade);
    EXPECT_EQ(g_setups, std::vector<std::string>{"Fade"});
}

TEST_F(SingletonTest, GameManagerSetsTheFrameRateAndADuplicateChangesNothing) {
    engine::Application::SetTargetFrameRate(-1);
    engine::QualitySettings::SetVSyncCount(0);
    LogCapture log;
    auto* gm = MakeManager<GameManager>("GameManager", true);
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 1);
    EXPECT_TRUE(log.Contains(kInitPrefix + "GameManager Initialized!", LogType::Info));

    engine::Application::SetTargetFrameRate(30);
    engine::QualitySettings::SetVSyncCount(2);
    MakeManager<GameManager>("GameManager (2)", true);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 2);
    EXPECT_EQ(log.Count(LogType::Info), 1);
}

TEST_F(SingletonTest, WithoutGameDataBothLogSwitchesAreOn) {
    const GameData& data = GameData::Instance();
    EXPECT_EQ(&GameData::Instance(), &data); // the same object on later calls
    EXPECT_TRUE(data.InitLogs());
    EXPECT_TRUE(data.EnableLogs());
    LogCapture log;
    MakeManager<PoolLikeManager>("Pool", true);
    GameLog::ShowMessage("hello");
    GameLog::ShowWarning("careful");
    GameLog::ShowError("broken");
    EXPECT_TRUE(log.Contains(kInitPrefix + "PoolLikeManager Initialized!", LogType::Info));
    EXPECT_TRUE(log.Contains(kMessagePrefix + "hello", LogType::Info));
    EXPECT_TRUE(log.Contains(kMessagePrefix + "careful", LogType::Warning));
    EXPECT_TRUE(log.Contains(kMessagePrefix + "broken", LogType::Error));
}

TEST_F(SingletonTest, GameDataSwitchesGateTheirLines) {
    struct Case {
        const char* json;
        bool initLine, showLine;
    };
    const Case cases[] = {
        {R"({"_initializeLogs": false, "_enableLogs": true})", false, true},
        {R"({"_initializeLogs": true, "_enableLogs": false})", true, false},
        {R"({"_enableLogs": false})", true, false}, // a missing switch keeps its default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        WriteGameData(c.json);
        g_setups.clear();
        LogCapture log;
        MakeManager<AudioLikeManager>("Audio", true);
        GameLog::ShowMessage("hello");
        EXPECT_EQ(log.Contains(kInitPrefix + "AudioLikeManager Initialized!"), c.initLine);
        EXPECT_EQ(log.Contains(kMessagePrefix + "hello"), c.showLine);
        // The registration itself does not depend on the log switch.
        EXPECT_EQ(g_setups, std::vector<std::string>{"Audio"});
    }
}

TEST_F(SingletonTest, AMalformedGameDataIsReportedAndTheDefaultsServe) {
    WriteGameData(R"({"_initializeLogs": "no"})");
    LogCapture log;
    EXPECT_TRUE(GameData::Instance().InitLogs());
    EXPECT_TRUE(log.Contains("GameData", LogType::Error));
}

} // namespace
