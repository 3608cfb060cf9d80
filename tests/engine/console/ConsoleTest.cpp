// The console's log model (rich-text runs, level filter and counts, search, clear, the cap,
// lines from other threads), its absence in headless runs, and the frame-rate label.
#include "engine/console/ConsoleLog.h"
#include "engine/console/DebugConsole.h"
#include "engine/console/FpsLabel.h"
#include "engine/console/RichText.h"
#include "engine/core/Register.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineTest.h"

#include <thread>

using namespace engine;

namespace {

TEST(RichTextTest, SplitsTheGameLogPrefixIntoRuns) {
    // runs, bold and coloured are parallel lists with one entry per expected span, so a new case
    // must fill all three to the same length.
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> runs;
        std::vector<bool> bold;
        std::vector<bool> coloured;
    } cases[] = {
        {"plain", "Hello", {"Hello"}, {false}, {false}},
        {"the game's prefix",
         "<b><color=#22a7f0>Game Log : </color></b>Level 3",
         {"Game Log : ", "Level 3"},
         {true, false},
         {true, false}},
        {"colour inside bold",
         "<b>A<color=red>B</color>C</b>D",
         {"A", "B", "C", "D"},
         {true, true, true, false},
         {false, true, false, false}},
        {"unknown tags stay", "a <x> b", {"a <x> b"}, {false}, {false}},
        {"a bad colour stays", "<color=nope>x</color>", {"<color=nope>x</color>"}, {false}, {false}},
        {"a closer without opener stays", "x</b>", {"x</b>"}, {false}, {false}},
        {"an unclosed tag runs to the end", "<b>bold to the end", {"bold to the end"}, {true}, {false}},
        {"a stray bracket before a tag", "1 << 2 <b>b</b>", {"1 << 2 ", "b"}, {false, true}, {false, false}},
        {"size is dropped, colour with alpha",
         "<size=20><color=#ff000080>r</color></size>",
         {"r"},
         {false},
         {true}},
    };
    for (const Case& c : cases) {
        auto spans = ParseRichText(c.text);
        // An assertion that ends the test, because the loop below uses the span index on the
        // expected lists and would read past their end if there were more spans than runs.
        ASSERT_EQ(spans.size(), c.runs.size()) << c.what;
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.runs[i]) << c.what;
            EXPECT_EQ(spans[i].bold, c.bold[i]) << c.what;
            EXPECT_EQ(spans[i].hasColor, c.coloured[i]) << c.what;
        }
    }
    // The table only tells whether a span has a colour; this checks the value itself, read as red,
    // green and blue bytes from the hex digits.
    auto prefix = ParseRichText("<b><color=#22a7f0>Game Log : </color></b>x");
    EXPECT_EQ(prefix[0].color, Color::FromBytes(0x22, 0xa7, 0xf0));
    EXPECT_EQ(StripRichText("<b><color=#00be0e>Game Log : </color></b>Registered"), "Game Log : Registered");
}

TEST(ConsoleLogTest, FiltersCountsSearchesAndClears) {
    ConsoleLog log;
    log.Add(LogType::Info, "<b><color=#22a7f0>Game Log : </color></b>Level Started");
    log.Add(LogType::Warning, "SDK~ no ad available");
    log.Add(LogType::Error, "Levels/Level_7.json: /children/2: unknown field");
    log.Add(LogType::Info, "color is not a tag here");
    EXPECT_EQ(log.Count(LogType::Info), 2u);
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_EQ(log.Count(LogType::Error), 1u);

    // Collects the plain text of the entries a filter lets through, in the order the log hands
    // them out.
    auto visible = [&](const ConsoleFilter& f) {
        std::vector<std::string> out;
        log.ForEachVisible(f, [&](const ConsoleEntry& e) { out.push_back(e.plain); });
        return out;
    };
    ConsoleFilter all;
    EXPECT_EQ(visible(all).size(), 4u);
    ConsoleFilter errorsOnly;
    // A default filter shows every level, so switching two off leaves the errors.
    errorsOnly.info = errorsOnly.warning = false;
    EXPECT_EQ(visible(errorsOnly),
              (std::vector<std::string>{"Levels/Level_7.json: /children/2: unknown field"}));
    // The search looks at the text as shown, without tags, ignoring case.
    ConsoleFilter search;
    // In the raw message closing tags stand between "Log : " and "Level", so this matches only if
    // the tags are gone before the search.
    search.search = "game log : level";
    EXPECT_EQ(visible(search).size(), 1u);
    // Found only in the first line's markup, which the search must not see.
    search.search = "color=";
    EXPECT_TRUE(visible(search).empty());
    search.search = "COLOR";
    EXPECT_EQ(visible(search), (std::vector<std::string>{"color is not a tag here"}));

    log.Clear();
    EXPECT_EQ(log.size(), 0u);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST(ConsoleLogTest, KeepsTheNewestLinesUpToItsCapAndTakesLinesFromThreads) {
    ConsoleLog log(3);
    for (int i = 0; i < 5; ++i)
        log.Add(i == 0 ? LogType::Error : LogType::Info, "line " + std::to_string(i));
    std::vector<std::string> kept;
    log.ForEachVisible({}, [&](const ConsoleEntry& e) { kept.push_back(e.message); });
    EXPECT_EQ(kept, (std::vector<std::string>{"line 2", "line 3", "line 4"}));
    EXPECT_EQ(log.Count(LogType::Error), 0u); // the error left with its line

    // The cap lies far above the 1000 lines to come, so a missing line means one was lost between
    // threads and not dropped for space.
    ConsoleLog big(100000);
    big.Attach();
    // This setting belongs to Debug and not to this log, so it is turned back on at the end of the
    // test.
    Debug::SetStderr(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i)
                Debug::Log("thread " + std::to_string(t));
        });
    // All threads must finish before Detach, or their late lines would miss the log.
    for (auto& th : threads)
        th.join();
    big.Detach();
    Debug::Log("after detach");
    Debug::SetStderr(true);
    // 4 threads times 250 lines; the line logged after Detach must not be counted.
    EXPECT_EQ(big.size(), 1000u);
}

// Registers the UI types as well, since the frame-rate label is tested together with a Text and a
// RectTransform.
class ConsoleEngineTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        RegisterCoreTypes();
        RegisterUiTypes();
        RegisterConsoleTypes();
    }
};

TEST_F(ConsoleEngineTest, HeadlessRunsHaveNoConsole) {
    // Asks for an open console, and still none is installed in a headless run. Open must then do
    // nothing, and frames must run as usual.
    InstallConsole(*engine, true);
    EXPECT_FALSE(DebugConsole::isInstalled());
    DebugConsole::Open();
    EXPECT_FALSE(DebugConsole::isOpen());
    Step(5);
}

TEST_F(ConsoleEngineTest, FpsLabelShowsTheFrameRate) {
    auto* go = GameObject::Create("Fps");
    go->AddComponent<RectTransform>();
    auto* text = go->AddComponent<Text>();
    auto* label = go->AddComponent<FpsLabel>();
    // 20 frames at 60 a second are 0.33 s, so the text is still empty; 40 frames are 0.67 s and
    // have passed the first refresh.
    Step(20);
    EXPECT_EQ(text->text, ""); // not yet half a second
    Step(20);
    EXPECT_EQ(text->text, "60 FPS");
    EXPECT_NEAR(label->fps(), 60.0f, 0.01f);
    // At 30 frames a second: the second refresh after the change averages 30 frames only.
    label->format = "FPS: {0}";
    // 36 frames at 1/30 s are 1.2 s, room for two refreshes of half a second. The first still
    // mixes in frames from the faster stretch, which is why the text is read only after the
    // second.
    for (int i = 0; i < 36; ++i)
        engine->Step(1.0f / 30.0f);
    EXPECT_EQ(text->text, "FPS: 30");
}

} // namespace
