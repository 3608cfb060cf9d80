// The save file: first start, round trip, tamper detection, whitespace, missing keys,
// deterministic writes, unreadable files and interrupted writes.
#include "core/save/SaveSystem.h"
#include "core/save/Register.h"
#include "core/save/SaveData.h"

#include "engine/core/FileUtil.h"
#include "engine/scene/RecordJson.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::FileUtil;
using engine::LogCapture;
using engine::LogType;
using nlohmann::ordered_json;

namespace {

class SaveTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        EngineTest::RegisterTypes();
        RegisterSaveTypes();
    }
    void SetUp() override {
        EngineTest::SetUp();
        SaveData::Unload();
    }
    void TearDown() override {
        SaveData::Unload();
        EngineTest::TearDown();
    }

    std::string SavePath() const { return dataDir->File("SavedGame.json"); }
    std::string ReadSave() const { return FileUtil::ReadAll(SavePath()).value_or(""); }
    void WriteSave(const std::string& text) const {
        std::ofstream(SavePath(), std::ios::binary | std::ios::trunc) << text;
    }
    ordered_json SaveJson() const { return ordered_json::parse(ReadSave()); }

    /// The hash the game computes for these values (the canonical text of a copy).
    static std::string HashOf(const SaveData& values) {
        SaveData copy(values);
        return SaveSystem::HashGenerator(engine::ToJson(copy));
    }
    static void ExpectDefaults(const SaveData& d) {
        EXPECT_TRUE(d.Music);
        EXPECT_TRUE(d.SFX);
        EXPECT_TRUE(d.Haptic);
        EXPECT_EQ(d.Level, 0);
        EXPECT_EQ(d.LevelCycle, 1);
        EXPECT_EQ(d.Coins, 0.0f);
        EXPECT_EQ(d.CurrentVehicle, 0);
    }
    /// A file with these values and a correct hash, as the game writes it.
    void SaveValues(int level, int cycle, float coins, int vehicle, bool music) {
        SaveData& d = SaveData::Instance();
        d.Level = level;
        d.LevelCycle = cycle;
        d.Coins = coins;
        d.CurrentVehicle = vehicle;
        d.Music = music;
        ASSERT_TRUE(SaveSystem::SaveProgress());
    }
    /// A new run of the game on the same data folder.
    void NewRun() {
        Restart();
        SaveData::Unload();
    }
};

TEST_F(SaveTest, HashIsLowercaseHexSha256) {
    EXPECT_EQ(SaveSystem::HashGenerator(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(SaveSystem::HashGenerator("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(SaveSystem::HashGenerator("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST_F(SaveTest, FirstStartGivesDefaultsAndWritesAStampedFile) {
    ASSERT_FALSE(FileUtil::Exists(SavePath()));
    const SaveData& d = SaveData::Instance();
    ExpectDefaults(d);
    ASSERT_TRUE(FileUtil::Exists(SavePath()));
    EXPECT_EQ(SaveSystem::GetSavePath(), SavePath());

    // The file is the pretty-printed record, keys in declaration order, stamped with the hash
    // of the same text with an empty hash.
    const std::string canonical = "{\n"
                                  "    \"Music\": true,\n"
                                  "    \"SFX\": true,\n"
                                  "    \"Haptic\": true,\n"
                                  "    \"Level\": 0,\n"
                                  "    \"LevelCycle\": 1,\n"
                                  "    \"Coins\": 0.0,\n"
                                  "    \"CurrentVehicle\": 0,\n"
                                  "    \"HashOfSaveData\": \"\"\n"
                                  "}";
    EXPECT_EQ(SaveSystem::SaveObjectAsJSON().substr(0, canonical.size()), canonical);
    std::string hash = SaveJson()["HashOfSaveData"];
    EXPECT_EQ(hash, SaveSystem::HashGenerator(SaveSystem::SaveObjectAsJSON()));
    ASSERT_EQ(hash.size(), 64u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(d.HashOfSaveData, hash);
}

TEST_F(SaveTest, SavedValuesComeBackAndTheCheckPasses) {
    SaveValues(7, 21, 350.0f, 2, false);
    const std::string written = ReadSave();
    NewRun();
    LogCapture log;
    const SaveData& d = SaveData::Instance();
    EXPECT_EQ(d.Level, 7);
    EXPECT_EQ(d.LevelCycle, 21);
    EXPECT_EQ(d.Coins, 350.0f);
    EXPECT_EQ(d.CurrentVehicle, 2);
    EXPECT_FALSE(d.Music);
    EXPECT_TRUE(d.SFX);
    EXPECT_FALSE(log.Contains("Tampering"));
    // A passing check writes nothing.
    EXPECT_EQ(ReadSave(), written);
}

TEST_F(SaveTest, TheEngineRestartReloadsTheFile) {
    // The fixture's Restart alone (no explicit unload) gives a new run that reads the file.
    SaveValues(3, 1, 10.0f, 0, true);
    Restart();
    EXPECT_EQ(SaveData::Instance().Level, 3);
}

TEST_F(SaveTest, EditedFilesAreResetToDefaults) {
    struct Case {
        const char* what;
        std::function<void(ordered_json&)> edit;
        bool hashMissing; // the log line then shows an empty stored hash
    };
    const Case cases[] = {
        {"a changed value", [](ordered_json& j) { j["Coins"] = 100.0; }, false},
        {"a changed switch", [](ordered_json& j) { j["Haptic"] = false; }, false},
        {"the hash key deleted", [](ordered_json& j) { j.erase("HashOfSaveData"); }, true},
        {"a non-default key deleted", [](ordered_json& j) { j.erase("Level"); }, false},
        {"a forged hash", [](ordered_json& j) { j["HashOfSaveData"] = std::string(64, 'a'); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveData::Unload();
        FileUtil::Delete(SavePath());
        ++n;
        SaveValues(5, 21, 40.0f, 1, true);
        ordered_json j = SaveJson();
        c.edit(j);
        WriteSave(j.dump(4));
        // The values the game sees after the overlay, to predict the computed hash.
        SaveData seen;
        seen.Level = j.contains("Level") ? int(j["Level"]) : 0;
        seen.LevelCycle = j["LevelCycle"];
        seen.Coins = j["Coins"];
        seen.CurrentVehicle = j["CurrentVehicle"];
        seen.Music = j["Music"];
        seen.SFX = j["SFX"];
        seen.Haptic = j["Haptic"];
        std::string stored = j.contains("HashOfSaveData") ? std::string(j["HashOfSaveData"]) : "";

        SaveData::Unload();
        LogCapture log;
        const SaveData& d = SaveData::Instance();
        ExpectDefaults(d);
        EXPECT_TRUE(log.Contains("Tampering of Save Data occured! Hash calculated '" + HashOf(seen) +
                                     "' does not match Hash in SaveFile '" + stored + "'!",
                                 LogType::Info));
        if (c.hashMissing) {
            EXPECT_TRUE(log.Contains("does not match Hash in SaveFile ''!"));
        }
        // The player's file is kept aside, never deleted, and earlier ones stay as they were.
        std::string aside = SavePath() + ".tampered" + (n == 1 ? "" : "." + std::to_string(n));
        EXPECT_TRUE(log.Contains("kept as " + aside, LogType::Warning));
        EXPECT_EQ(FileUtil::ReadAll(aside).value_or("?"), j.dump(4));
        // A fresh file with the defaults and a matching hash.
        ordered_json fresh = SaveJson();
        EXPECT_EQ(fresh["Coins"], 0.0);
        EXPECT_EQ(fresh["Level"], 0);
        EXPECT_EQ(fresh["HashOfSaveData"], SaveSystem::HashGenerator(SaveSystem::SaveObjectAsJSON()));
    }
}

TEST_F(SaveTest, WhitespaceAndMissingDefaultKeysPassTheCheck) {
    struct Case {
        const char* what;
        std::function<std::string(ordered_json)> rewrite;
    };
    const Case cases[] = {
        {"two-space indent", [](ordered_json j) { return j.dump(2); }},
        {"one line", [](ordered_json j) { return j.dump(); }},
        {"tabs and CRLF",
         [](ordered_json j) {
             std::string s = j.dump(1, '\t');
             std::string out;
             for (char ch : s)
                 out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
             return out;
         }},
        // Music is true, its default: without the key the values and the hash still match.
        {"a key at its default deleted",
         [](ordered_json j) {
             j.erase("Music");
             return j.dump(4);
         }},
        {"an unknown key added",
         [](ordered_json j) {
             j["Extra"] = 5;
             return j.dump(4);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveData::Unload();
        FileUtil::Delete(SavePath());
        ++n;
        SaveValues(12, 41, 990.0f, 3, true);
        WriteSave(c.rewrite(SaveJson()));
        SaveData::Unload();
        LogCapture log;
        const SaveData& d = SaveData::Instance();
        EXPECT_FALSE(log.Contains("Tampering"));
        EXPECT_EQ(d.Level, 12);
        EXPECT_EQ(d.LevelCycle, 41);
        EXPECT_EQ(d.Coins, 990.0f);
        EXPECT_EQ(d.CurrentVehicle, 3);
    }
}

TEST_F(SaveTest, TwoSavesWithoutChangesWriteIdenticalFiles) {
    SaveValues(4, 1, 123.0f, 1, false);
    const std::string first = ReadSave();
    ASSERT_TRUE(SaveSystem::SaveProgress());
    EXPECT_EQ(ReadSave(), first);
    // Fractional coins (not written by the game, but legal) survive a round trip exactly.
    SaveData::Instance().Coins = 0.1f;
    ASSERT_TRUE(SaveSystem::SaveProgress());
    NewRun();
    EXPECT_EQ(SaveData::Instance().Coins, 0.1f);
}

TEST_F(SaveTest, AnUnreadableFileIsKeptAsideAndTheDefaultsWritten) {
    const char* bad[] = {
        "{ \"Music\": false, \"Level\": 4",         // cut off
        "",                                         // empty
        "[1, 2, 3]",                                // not an object
        "{ \"Level\": \"four\", \"Coins\": 10.0 }", // a value of the wrong type
    };
    // An older kept-aside file is never replaced: the next free number is taken.
    std::ofstream(dataDir->File("SavedGame.json.corrupt")) << "older";
    int n = 1;
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string aside = SavePath() + ".corrupt." + std::to_string(++n);
        SaveData::Unload();
        WriteSave(text);
        LogCapture log;
        const SaveData& d = SaveData::Instance();
        ExpectDefaults(d);
        EXPECT_TRUE(log.Contains(SavePath(), LogType::Warning));
        EXPECT_TRUE(log.Contains("kept as " + aside, LogType::Warning));
        EXPECT_EQ(FileUtil::ReadAll(aside).value_or("?"), text);
        EXPECT_EQ(FileUtil::ReadAll(dataDir->File("SavedGame.json.corrupt")).value_or("?"), "older");
        EXPECT_EQ(SaveJson()["HashOfSaveData"], SaveSystem::HashGenerator(SaveSystem::SaveObjectAsJSON()));
    }
}

TEST_F(SaveTest, AnInterruptedSaveLeavesTheLastGoodFile) {
    SaveValues(9, 1, 77.0f, 2, true);
    const std::string good = ReadSave();
    // A crash during a save leaves a partial temporary file beside the good one.
    std::ofstream(SavePath() + ".tmp") << "{ \"Music\": tr";
    NewRun();
    LogCapture log;
    EXPECT_EQ(SaveData::Instance().Level, 9);
    EXPECT_FALSE(log.Contains("Tampering"));
    // The next save goes through and leaves no temporary file of its own behind.
    SaveData::Instance().Level = 10;
    ASSERT_TRUE(SaveSystem::SaveProgress());
    for (auto& entry : std::filesystem::directory_iterator(dataDir->path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("SavedGame.json.tmp.")) << entry.path();
    NewRun();
    EXPECT_EQ(SaveData::Instance().Level, 10);
}

TEST_F(SaveTest, ASaveThatCannotBeWrittenKeepsThePreviousFile) {
    SaveValues(2, 1, 5.0f, 0, true);
    const std::string good = ReadSave();
    // A file size limit makes the write of the temporary file fail part-way (as a full disk
    // would), before the rename.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    SaveData::Instance().Level = 3;
    LogCapture log;
    bool saved = SaveSystem::SaveProgress();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_GT(log.Count(LogType::Error), 0);
    EXPECT_EQ(ReadSave(), good);
    for (auto& entry : std::filesystem::directory_iterator(dataDir->path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("SavedGame.json.tmp")) << entry.path();
    NewRun();
    EXPECT_EQ(SaveData::Instance().Level, 2);
    EXPECT_FALSE(log.Contains("Tampering"));
}

TEST_F(SaveTest, ABadSaveThatCannotBeKeptAsideIsNeverDeleted) {
    // Every name it could be kept under is taken.
    std::ofstream(SavePath() + ".corrupt") << "old";
    for (int i = 2; i <= 1000; ++i)
        std::ofstream(SavePath() + ".corrupt." + std::to_string(i)) << "old";
    const std::string text = "{ \"Level\": 12, \"Coi";
    WriteSave(text);
    {
        LogCapture log;
        ExpectDefaults(SaveData::Instance());
        EXPECT_TRUE(log.Contains("cannot be kept aside", LogType::Error));
        EXPECT_FALSE(log.Contains("; kept as"));
        EXPECT_EQ(ReadSave(), text);
        // Saving waits until the file can be moved aside.
        SaveData::Instance().Level = 1;
        EXPECT_FALSE(SaveSystem::SaveProgress());
        EXPECT_EQ(ReadSave(), text);
    }
    std::filesystem::remove(SavePath() + ".corrupt.1000");
    ASSERT_TRUE(SaveSystem::SaveProgress());
    EXPECT_EQ(FileUtil::ReadAll(SavePath() + ".corrupt.1000").value_or("?"), text);
    EXPECT_EQ(SaveJson()["Level"], 1);
}

TEST_F(SaveTest, TwoWritersNeverLeaveAPartFileForAReader) {
    // Two processes save 2,000 times each (as two games on one folder would, were it not
    // locked); every read in between must find one whole, correctly stamped file.
    ASSERT_TRUE(SaveSystem::SaveProgress());
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < 2000 && ok; ++i) {
                SaveData::Instance().Coins = float(w * 10000 + i);
                ok = SaveSystem::SaveProgress();
            }
            _exit(ok ? 0 : 1);
        }
        writers.push_back(pid);
    }
    int reads = 0, bad = 0;
    std::string firstBad;
    auto running = [&] {
        for (pid_t pid : writers)
            if (waitpid(pid, nullptr, WNOHANG) == 0) return true;
        return false;
    };
    while (running()) {
        std::string text = ReadSave();
        ++reads;
        auto j = ordered_json::parse(text, nullptr, false);
        bool whole = !j.is_discarded() && j.is_object() && j.contains("HashOfSaveData");
        if (whole) {
            SaveData values;
            values.Coins = j["Coins"];
            whole = j["HashOfSaveData"] == HashOf(values);
        }
        if (!whole && bad++ == 0) firstBad = text;
    }
    for (pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_GT(reads, 100);
    EXPECT_EQ(bad, 0) << "first bad read:\n" << firstBad;
}

TEST_F(SaveTest, ResetAndDeleteProgress) {
    SaveValues(6, 21, 50.0f, 1, false);
    SaveData& live = SaveData::Instance();
    // Reset works through any record and keeps references to the live one valid.
    SaveData other;
    other.Reset();
    ExpectDefaults(live);
    EXPECT_TRUE(live.HashOfSaveData.empty());
    // A copy never carries the hash.
    live.HashOfSaveData = "x";
    EXPECT_TRUE(live.CreateSaveObject().HashOfSaveData.empty());

    SaveSystem::DeleteProgress();
    EXPECT_FALSE(FileUtil::Exists(SavePath()));
    SaveSystem::DeleteProgress(); // no file: nothing happens
    NewRun();
    ExpectDefaults(SaveData::Instance());
    EXPECT_TRUE(FileUtil::Exists(SavePath()));
}

} // namespace
