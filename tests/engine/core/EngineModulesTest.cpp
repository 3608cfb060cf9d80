// Module state belongs to an engine: made on first use, ended after the engine's shutdown in
// reverse order of creation, and never seen by the next engine.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Where the module destructors report. It is null outside the first test, and they then record
// nothing.
std::vector<std::string>* g_ended = nullptr;

struct First {
    int value = 0;
    ~First() {
        if (g_ended) g_ended->push_back("first");
    }
};
struct Second {
    // Asks for the engine from inside a module's destructor, so the engine must still be reachable
    // while its modules end.
    ~Second() {
        if (g_ended) g_ended->push_back(Engine::Get().isShutDown() ? "second after shutdown" : "second");
    }
};

TEST(EngineModulesTest, StateIsPerEngineAndEndsNewestFirst) {
    // Declared outside the engine's block, because the destructors write to it when the engine
    // goes.
    std::vector<std::string> ended;
    g_ended = &ended;
    {
        Engine e;
        EXPECT_EQ(e.FindModule<First>(), nullptr);
        e.Module<First>().value = 7;
        EXPECT_EQ(&e.Module<First>(), e.FindModule<First>()) << "made once";
        // Made after First, so it has to end before it.
        e.Module<Second>();
        EXPECT_EQ(Engine::CurrentModule<First>()->value, 7);
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"second after shutdown", "first"}));
    ended.clear();
    {
        Engine e;
        EXPECT_EQ(e.FindModule<First>(), nullptr) << "a new engine starts without the old state";
        EXPECT_EQ(e.Module<First>().value, 0);
    }
    // The list is local to this test, so the pointer must not outlive it.
    g_ended = nullptr;
    EXPECT_EQ(Engine::CurrentModule<First>(), nullptr) << "no engine, no state";
}

TEST(EngineModulesTest, CoreStateStartsAfreshWithEachEngine) {
    float first = 0.0f;
    {
        EngineConfig c;
        c.randomSeed = 99;
        Engine e(c);
        // Everything set here differs from the value expected of the second engine, so anything
        // carried over would show.
        Time::SetTimeScale(0.25f);
        Time::SetFixedDeltaTime(0.01f);
        Application::SetTargetFrameRate(30);
        Application::Quit();
        e.RunFrames(3);
        first = Random::value();
    }
    EngineConfig c;
    c.randomSeed = 99;
    Engine e(c);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_TRUE(Application::isPlaying());
    // As many frames as the first engine ran, so that both random values are read at the same
    // point of the sequence.
    e.RunFrames(3);
    EXPECT_EQ(Random::value(), first) << "the same seed gives the same sequence in each engine";
}

// Stays -1 if the destructor never runs, which cannot be mistaken for a frame count.
int g_framesAtEnd = -1;
struct ReadsClockAtEnd {
    ~ReadsClockAtEnd() { g_framesAtEnd = Time::frameCount(); }
};

TEST(EngineModulesTest, WithoutAnEngineTheClocksStandStill) {
    EXPECT_FALSE(Engine::Exists());
    // Without an engine the clock gives fixed answers: no time passes, and the scale is the normal
    // 1.
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Application::isPlaying());
    {
        Engine e;
        e.Module<ReadsClockAtEnd>();
        e.RunFrames(3);
        EXPECT_GT(Time::deltaTime(), 0.0f);
    }
    EXPECT_EQ(g_framesAtEnd, 3) << "a module ending with its engine still reads the engine's clock";
    EXPECT_EQ(Time::deltaTime(), 0.0f) << "after the engine, a stopped clock again";
    EXPECT_EQ(Time::frameCount(), 0);
}

} // namespace
