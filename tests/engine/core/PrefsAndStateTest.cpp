// The preference store across restarts and a corrupt file; determinism of a scripted run.
#include "tests/support/EngineTest.h"

#include "engine/core/FileUtil.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

using namespace engine;

namespace {

class PrefsTest : public testsupport::EngineTest {};

TEST_F(PrefsTest, ValuesSurviveARestartWithTheirKinds) {
    PlayerPrefs::SetInt("BGMusicToggleState", 1);
    PlayerPrefs::SetFloat("Volume", 0.25f);
    PlayerPrefs::SetString("SDK~GameInstalled", "2026-12-23");
    PlayerPrefs::SetInt("Gone", 3);
    PlayerPrefs::DeleteKey("Gone");
    Step(); // written at the end of the frame
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("BGMusicToggleState"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("SDK~GameInstalled"), "2026-12-23");
    EXPECT_FALSE(PlayerPrefs::HasKey("Gone"));
    // Missing keys and kind mismatches read as the default.
    EXPECT_EQ(PlayerPrefs::GetInt("Missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("Volume"), "");
    EXPECT_EQ(PlayerPrefs::GetFloat("BGMusicToggleState", -1.0f), -1.0f);
}

TEST_F(PrefsTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::Save();
    engine.reset();
    std::string path = dataDir->File("prefs.json");
    { std::ofstream(path) << "{ not json"; }
    LogCapture log;
    Restart();
    EXPECT_TRUE(log.Contains("unreadable", LogType::Warning));
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    auto aside = FileUtil::ReadAll(path + ".corrupt");
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(*aside, "{ not json");
    // The store works again and writes a good file.
    PlayerPrefs::SetInt("B", 2);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("B"), 2);
}

TEST_F(PrefsTest, AStaleTemporaryFileDoesNotBreakTheNextLoad) {
    PlayerPrefs::SetInt("A", 5);
    PlayerPrefs::Save();
    { std::ofstream(dataDir->File("prefs.json.tmp")) << "{ half wri"; }
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 5);
}

TEST_F(PrefsTest, NonFiniteFloatsDoNotCostTheOtherValues) {
    // JSON has no NaN or infinity; such a value must neither corrupt the file nor lose the rest.
    PlayerPrefs::SetInt("Level", 7);
    PlayerPrefs::SetFloat("Nan", std::nanf(""));
    PlayerPrefs::SetFloat("Inf", INFINITY);
    PlayerPrefs::SetFloat("NegInf", -INFINITY);
    PlayerPrefs::Save();
    LogCapture log;
    Restart();
    EXPECT_FALSE(log.Contains("unreadable", LogType::Warning));
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 7);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("Nan", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetFloat("Inf"), INFINITY);
    EXPECT_EQ(PlayerPrefs::GetFloat("NegInf"), -INFINITY);
}

TEST_F(PrefsTest, ValuesThatDoNotFitTheirKindAreRejectedAndTheFileKeptAside) {
    struct Row {
        const char* what;
        const char* entry; ///< the value of key "Bad" in the file
        const char* says;
    } rows[] = {
        {"an int of 2^40", R"({"int": 1099511627776})", "integer 1099511627776 does not fit in 32 bits"},
        {"a negative int beyond 32 bits", R"({"int": -3000000000})", "does not fit in 32 bits"},
        {"a float of 1e300", R"({"float": 1e300})", "out of range for a 32-bit float"},
    };
    std::string path = dataDir->File("prefs.json");
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        engine.reset();
        std::string text = std::string(R"({"Good": {"int": 7}, "Bad": )") + r.entry + "}";
        { std::ofstream(path, std::ios::trunc) << text; }
        LogCapture log;
        Restart();
        EXPECT_TRUE(log.Contains(r.says, LogType::Warning));
        // Neither narrowed nor dropped in silence: the good entry loads, the bad one is absent,
        // and the file as it was waits beside the store (earlier copies stay as they were).
        EXPECT_EQ(PlayerPrefs::GetInt("Good"), 7);
        EXPECT_FALSE(PlayerPrefs::HasKey("Bad"));
        std::string aside = path + ".rejected" + (++n == 1 ? "" : "." + std::to_string(n));
        EXPECT_TRUE(log.Contains("kept as " + aside, LogType::Warning));
        EXPECT_EQ(FileUtil::ReadAll(aside).value_or("?"), text);
        // The store written back holds the good entry only.
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("Good"), 7);
        EXPECT_FALSE(PlayerPrefs::HasKey("Bad"));
    }
}

TEST_F(PrefsTest, ReadAllGivesAFileExactlyOrNothing) {
    // Bytes of every value (NULs included), longer than one read.
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 300);
    const std::string bigFile = dataDir->File("big.bin"), emptyFile = dataDir->File("empty.txt");
    std::ofstream(bigFile, std::ios::binary) << big;
    std::ofstream(emptyFile, std::ios::binary).flush();
    EXPECT_EQ(FileUtil::ReadAll(bigFile), big);
    EXPECT_EQ(FileUtil::ReadAll(emptyFile), std::string());
    // A file whose size the system does not know ahead (reported as 0) is read to its end.
    auto status = FileUtil::ReadAll("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("Name:"), std::string::npos);
    // Not a readable file: nothing, never an empty text that looks like one.
    EXPECT_FALSE(FileUtil::ReadAll(dataDir->File("missing.json")).has_value());
    EXPECT_FALSE(FileUtil::ReadAll(dataDir->path()).has_value()) << "a folder";
}

TEST_F(PrefsTest, LogLinesEscapeControlCharacters) {
    // Text from a file must not forge a log line or send escape codes to the terminal.
    std::string file = dataDir->File("escape.log");
    ASSERT_TRUE(Debug::OpenFile(file));
    Debug::LogWarning("name \"A\nB\r\x1b[31mred\x7f\xc2\x9b\" tab\tok caf\xc3\xa9");
    Debug::OpenFile("");
    std::string text = FileUtil::ReadAll(file).value_or("");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("name \"A\\nB\\r\\x1b[31mred\\x7f\\u009b\" tab\tok caf\xc3\xa9"), std::string::npos)
        << text;
}

// A small world driven by a script of "inputs" and engine::Random: the same script twice must
// give the same state, bit for bit.
class Wanderer : public MonoBehaviour {
public:
    float steer = 0.0f;

protected:
    void FixedUpdate() override {
        float noise = Random::Range(-1.0f, 1.0f);
        transform()->Rotate(Vector3(0, (steer + 0.1f * noise) * 90.0f * Time::deltaTime(), 0));
        transform()->Translate(Vector3::forward() * 5.0f * Time::deltaTime());
    }
};

uint64_t HashState() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (GameObject* g : GameObject::AllObjects()) {
        Vector3 p = g->transform()->position();
        Quaternion q = g->transform()->rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            mix(f);
    }
    return h;
}

class DeterminismTest : public testsupport::EngineTest {
protected:
    uint64_t RunScript() {
        Restart();
        std::vector<Wanderer*> ws;
        for (int i = 0; i < 5; ++i) {
            auto* w = GameObject::Create("W" + std::to_string(i))->AddComponent<Wanderer>();
            w->transform()->SetPosition(Vector3(float(i), 0, 0));
            ws.push_back(w);
        }
        for (int frame = 0; frame < 300; ++frame) {
            float s = (frame / 40) % 2 ? 1.0f : -0.5f; // the scripted steering input
            for (auto* w : ws)
                w->steer = s;
            Step();
        }
        return HashState();
    }
};

TEST_F(DeterminismTest, TheSameScriptGivesTheSameStateBitForBit) {
    uint64_t a = RunScript();
    uint64_t b = RunScript();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, 0u);
}

TEST(RefTest, AliveVersusAssigned) {
    testsupport::TempDir dir;
    engine::Engine e;
    Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.IsAssigned());
    GameObject* go = GameObject::Create("X");
    Ref<GameObject> r(go);
    Ref<Transform> t(go->transform());
    EXPECT_TRUE(r);
    EXPECT_TRUE(r == go);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(r);
    EXPECT_FALSE(t);
    EXPECT_TRUE(r.IsAssigned());
    EXPECT_EQ(r.get(), nullptr);
    EXPECT_TRUE(r == nullptr);
}

} // namespace
