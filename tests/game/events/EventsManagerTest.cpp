// The game events: order, duplicates, removal, snapshots during a raise, a throwing callback,
// and concurrent subscription from several threads.
#include "game/events/EventsManager.h"
#include "game/events/InGameEventsManager.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> g_calls;

struct Listener {
    std::string name;
    int bools = 0;
    void Hit() { g_calls.push_back(name); }
    void Other() { g_calls.push_back(name + ".Other"); }
    void Gear(bool forward) { g_calls.push_back(name + (forward ? ".F" : ".R")); }
    void Throw() {
        g_calls.push_back(name + ".Throw");
        throw std::runtime_error("boom");
    }
};

void FreeHit() {
    g_calls.push_back("free");
}

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventsManager::ClearAll();
        InGameEventsManager::ClearAll();
        g_calls.clear();
    }
    void TearDown() override {
        EventsManager::ClearAll();
        InGameEventsManager::ClearAll();
    }
    using Calls = std::vector<std::string>;
};

TEST_F(EventsTest, RaisingWithoutSubscribersDoesNothing) {
    engine::LogCapture log;
    EventsManager::RaiseOnLevelComplete();
    EventsManager::RaiseOnLevelFail();
    EventsManager::RaiseOnPressPlay();
    EventsManager::RaiseOnPressNext();
    InGameEventsManager::OnBoundryDetect.Invoke();
    InGameEventsManager::GearIndication(true);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EventsTest, CallbacksRunInOrderOfAddingAndDuplicatesRunOncePerAdd) {
    Listener a{"a"}, b{"b"};
    EventsManager::OnLevelComplete += {&a, &Listener::Hit};
    EventsManager::OnLevelComplete += {&b, &Listener::Hit};
    EventsManager::OnLevelComplete += &FreeHit;
    EventsManager::OnLevelComplete += {&a, &Listener::Hit};
    EventsManager::RaiseOnLevelComplete();
    EXPECT_EQ(g_calls, (Calls{"a", "b", "free", "a"}));
    // Two raises in one level call everyone twice: the hub has no guard.
    g_calls.clear();
    EventsManager::RaiseOnLevelComplete();
    EXPECT_EQ(g_calls.size(), 4u);
    // The other events are separate lists.
    g_calls.clear();
    EventsManager::RaiseOnLevelFail();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventsTest, RemovalTakesOutTheLastEqualCallbackOnly) {
    Listener a{"a"}, b{"b"};
    EventsManager::OnPressNext += {&a, &Listener::Hit};   // a
    EventsManager::OnPressNext += {&b, &Listener::Hit};   // b
    EventsManager::OnPressNext += {&a, &Listener::Other}; // same target, other method
    EventsManager::OnPressNext += {&a, &Listener::Hit};   // a again (the one removed)
    EventsManager::OnPressNext -= {&a, &Listener::Hit};
    EventsManager::RaiseOnPressNext();
    EXPECT_EQ(g_calls, (Calls{"a", "b", "a.Other"}));

    // Removing what is not there (another target, a method never added) changes nothing.
    Listener c{"c"};
    auto before = EventsManager::OnPressNext.snapshot();
    EventsManager::OnPressNext -= {&c, &Listener::Hit};
    EventsManager::OnPressNext -= {&b, &Listener::Other};
    EXPECT_EQ(EventsManager::OnPressNext.snapshot(), before);

    EventsManager::OnPressNext -= {&a, &Listener::Hit};
    EventsManager::OnPressNext -= {&a, &Listener::Other};
    EventsManager::OnPressNext -= {&b, &Listener::Hit};
    EXPECT_EQ(EventsManager::OnPressNext.size(), 0u);
    g_calls.clear();
    EventsManager::RaiseOnPressNext();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventsTest, DisableAndEnableAgainIsCalledOncePerRaise) {
    Listener a{"a"};
    EventsManager::OnLevelFail += {&a, &Listener::Hit}; // enable
    EventsManager::OnLevelFail -= {&a, &Listener::Hit}; // disable
    EventsManager::OnLevelFail += {&a, &Listener::Hit}; // enable again
    EventsManager::RaiseOnLevelFail();
    EXPECT_EQ(g_calls, (Calls{"a"}));
}

TEST_F(EventsTest, ChangesMadeDuringARaiseTakeEffectFromTheNextRaise) {
    // A callback that subscribes or unsubscribes (a control disabling itself inside the
    // event) changes the list being raised. The raise keeps walking the list it started
    // with, on both hubs: b, removed meanwhile, is still called; late, added meanwhile, is
    // not. The mutator is the only holder of the old list on the in-game hub, so a raise
    // that walked the field itself would walk freed memory here.
    struct Hub {
        const char* name;
        std::function<void(const EventCallback<>&)> add, remove;
        std::function<void()> raise;
    };
    const Hub hubs[] = {
        {"EventsManager", [](const EventCallback<>& c) { EventsManager::OnPressPlay += c; },
         [](const EventCallback<>& c) { EventsManager::OnPressPlay -= c; },
         [] { EventsManager::RaiseOnPressPlay(); }},
        {"InGameEventsManager", [](const EventCallback<>& c) { InGameEventsManager::OnBoundryLeave += c; },
         [](const EventCallback<>& c) { InGameEventsManager::OnBoundryLeave -= c; },
         [] { InGameEventsManager::OnBoundryLeave(); }},
    };
    for (const Hub& hub : hubs) {
        SCOPED_TRACE(hub.name);
        g_calls.clear();
        Listener late{"late"}, b{"b"};
        struct Mutator {
            const Hub* hub;
            Listener* late;
            Listener* b;
            void Run() {
                g_calls.push_back("mutator");
                hub->add({late, &Listener::Hit});
                hub->remove({b, &Listener::Hit});
                hub->add({b, &Listener::Other});
            }
        } mutator{&hub, &late, &b};
        hub.add({&mutator, &Mutator::Run});
        hub.add({&b, &Listener::Hit});
        hub.raise();
        EXPECT_EQ(g_calls, (Calls{"mutator", "b"}));
        g_calls.clear();
        hub.remove({&mutator, &Mutator::Run});
        hub.raise();
        EXPECT_EQ(g_calls, (Calls{"late", "b.Other"}));
        hub.remove({&late, &Listener::Hit});
        hub.remove({&b, &Listener::Other});
    }
}

TEST_F(EventsTest, AThrowingCallbackEndsTheRaiseAndIsLogged) {
    Listener a{"a"}, t{"t"}, c{"c"};
    EventsManager::OnLevelComplete += {&a, &Listener::Hit};
    EventsManager::OnLevelComplete += {&t, &Listener::Throw};
    EventsManager::OnLevelComplete += {&c, &Listener::Hit};
    engine::LogCapture log;
    EXPECT_NO_THROW(EventsManager::RaiseOnLevelComplete());
    EXPECT_EQ(g_calls, (Calls{"a", "t.Throw"}));
    EXPECT_TRUE(log.Contains("OnLevelComplete", engine::LogType::Error));
    EXPECT_TRUE(log.Contains("boom", engine::LogType::Error));
    // The list is unchanged: the next raise starts from the first callback again.
    g_calls.clear();
    EventsManager::RaiseOnLevelComplete();
    EXPECT_EQ(g_calls, (Calls{"a", "t.Throw"}));
}

TEST_F(EventsTest, InGameFieldsCarryTheirArgument) {
    Listener a{"a"}, b{"b"};
    InGameEventsManager::GearIndication += {&a, &Listener::Gear};
    InGameEventsManager::GearIndication += {&b, &Listener::Gear};
    InGameEventsManager::SteerPressed += {&a, &Listener::Gear};
    InGameEventsManager::GearIndication(true);
    InGameEventsManager::GearIndication -= {&a, &Listener::Gear};
    InGameEventsManager::GearIndication(false);
    InGameEventsManager::SteerPressed(false);
    EXPECT_EQ(g_calls, (Calls{"a.F", "b.F", "b.R", "a.R"}));

    InGameEventsManager::OnBoundryDetect += {&a, &Listener::Hit};
    InGameEventsManager::OnBoundryLeave += {&b, &Listener::Hit};
    g_calls.clear();
    InGameEventsManager::OnBoundryDetect();
    InGameEventsManager::OnBoundryLeave();
    EXPECT_EQ(g_calls, (Calls{"a", "b"}));
}

TEST_F(EventsTest, ConcurrentAddAndRemoveLoseNothing) {
    // Each thread adds its own callbacks, then removes every other one, while the other
    // threads do the same. Every change must land: none overwritten by a racing swap.
    constexpr int kThreads = 8, kPerThread = 200;
    std::vector<Listener> listeners(kThreads * kPerThread);
    auto cb = [&](int t, int i) {
        return EventCallback<>(&listeners[size_t(t * kPerThread + i)], &Listener::Hit);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                EventsManager::OnLevelFail.Add(cb(t, i));
            for (int i = 0; i < kPerThread; i += 2)
                EventsManager::OnLevelFail.Remove(cb(t, i));
        });
    for (auto& th : threads)
        th.join();

    auto list = EventsManager::OnLevelFail.snapshot();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), size_t(kThreads * kPerThread / 2));
    // Each thread's surviving callbacks are its odd ones, in the order it added them.
    std::vector<std::vector<int>> survivors(kThreads);
    for (auto& c : *list) {
        auto at = static_cast<const Listener*>(c.target()) - listeners.data();
        survivors[size_t(at / kPerThread)].push_back(int(at % kPerThread));
    }
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(survivors[size_t(t)].size(), size_t(kPerThread / 2)) << "thread " << t;
        for (size_t k = 0; k < survivors[size_t(t)].size(); ++k)
            EXPECT_EQ(survivors[size_t(t)][k], int(2 * k + 1));
    }
}

} // namespace
