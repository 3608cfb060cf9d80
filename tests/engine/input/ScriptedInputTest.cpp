// Keys, axes, pointer and touches driven through the scripted back end, read the way the
// game reads them: after a frame, and from Update within it.
#include "tests/support/EngineTest.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

#include <functional>
#include <list>
#include <vector>

using namespace engine;

namespace {

/// Calls a check in Update, so tests can see what a behaviour sees within the frame.
class UpdateProbe : public MonoBehaviour {
public:
    // May be left empty, in which case Update does nothing.
    std::function<void()> onUpdate;

protected:
    void Update() override {
        // Calling an empty std::function throws, so a probe without a check has to be skipped.
        if (onUpdate) onUpdate();
    }
};

// Tests queue input through ScriptedInput, call Step to have it applied, then read Input. What
// behaviours saw during the frame is recorded by probes, and what remains visible afterwards is
// read directly.
class ScriptedInputTest : public testsupport::EngineTest {
protected:
    void InstallSubsystems(Engine& e) override { InstallInput(e, InputBackend::Scripted); }

    /// Frames (Time::frameCount in Update) in which pred held.
    std::vector<int>* RecordFrames(std::function<bool()> pred) {
        auto* frames = &_recorded.emplace_back();
        auto* probe = GameObject::Create("Probe")->AddComponent<UpdateProbe>();
        // The closure keeps its own copy of the predicate but only a pointer to the list, which
        // belongs to the fixture. The list fills as frames are stepped, so callers read it after
        // Step.
        probe->onUpdate = [frames, pred] {
            if (pred()) frames->push_back(Time::frameCount());
        };
        return frames;
    }

    // Axis values collected by a probe. Being a fixture member, it stays alive after the test body
    // returns, as the callback that writes to it may.
    std::vector<float> _axisSeen;

private:
    std::list<std::vector<int>> _recorded; // stable addresses
};

TEST_F(ScriptedInputTest, KeyEdgesLastOneFrame) {
    auto* downs = RecordFrames([] { return Input::GetKeyDown(KeyCode::Space); });
    auto* ups = RecordFrames([] { return Input::GetKeyUp(KeyCode::Space); });

    // Queued only; the key counts as pressed from the next Step on.
    ScriptedInput::PressKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    // The key stays held over these frames while its down edge is gone, for the single key and for
    // anyKeyDown alike.
    Step(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::anyKeyDown());

    ScriptedInput::ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

    // Frames count from 1. The press is applied in frame 1, three more frames pass, and the
    // release falls in frame 5.
    EXPECT_EQ(*downs, std::vector<int>{1});
    EXPECT_EQ(*ups, std::vector<int>{5});
    // Pressing a held key again, or releasing a free one, makes no edge.
    ScriptedInput::ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

// Both edges are reported in the one frame although the key is already up at its end, so a quick
// tap is not lost to code that polls once per frame.
TEST_F(ScriptedInputTest, PressAndReleaseInOneFrameIsStillSeen) {
    ScriptedInput::PressKey(KeyCode::P);
    ScriptedInput::ReleaseKey(KeyCode::P);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::P));
    EXPECT_FALSE(Input::GetKey(KeyCode::P));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::P));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::P));
}

TEST_F(ScriptedInputTest, ArrowKeysAreSmoothedOnTheAxes) {
    using Act = std::function<void()>;
    // Wraps the call so that a row can hold it and run it later. The key is captured by value
    // because the parameter is gone by then.
    auto press = [](KeyCode k) { return Act([k] { ScriptedInput::PressKey(k); }); };
    auto release = [](KeyCode k) { return Act([k] { ScriptedInput::ReleaseKey(k); }); };
    struct Row {
        Act before; // queued before the frames
        int frames; // frames stepped
        float axis; // "Horizontal" after them
        float raw;  // "Horizontal" raw
    };
    // 1/60 s frames: 3 units/s moves the value 0.05 per frame.
    const std::vector<Row> rows = {
        {press(KeyCode::RightArrow), 1, 0.05f, 1.0f}, // first frame held
        {nullptr, 1, 0.10f, 1.0f},
        {nullptr, 17, 0.95f, 1.0f},
        {nullptr, 1, 1.0f, 1.0f},                       // full deflection after 1/3 s (20 frames)
        {nullptr, 5, 1.0f, 1.0f},                       // and no further
        {release(KeyCode::RightArrow), 1, 0.95f, 0.0f}, // gravity back to 0 at the same rate
        {nullptr, 1, 0.90f, 0.0f},
        {press(KeyCode::LeftArrow), 1, 0.0f, -1.0f}, // reversing snaps to 0 first
        {nullptr, 1, -0.05f, -1.0f},
        {press(KeyCode::RightArrow), 1, 0.0f, 0.0f}, // both held: raw 0, value falls to 0
        {release(KeyCode::LeftArrow), 3, 0.15f, 1.0f},
        {press(KeyCode::D), 1, 0.20f, 1.0f}, // D is not on the axis
        {release(KeyCode::RightArrow), 4, 0.0f, 0.0f},
        {press(KeyCode::A), 2, 0.0f, 0.0f}, // nor is A
    };
    int row = 0;
    for (const auto& r : rows) {
        // A row with a null action only lets time pass.
        if (r.before) r.before();
        Step(r.frames);
        // The smoothed value is a sum of many small float steps and needs a tolerance. The raw one
        // is exactly -1, 0 or 1 and is compared as such.
        EXPECT_NEAR(Input::GetAxis("Horizontal"), r.axis, 1e-5f) << "row " << row;
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), r.raw) << "row " << row;
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "row " << row;
        ++row;
    }
}

TEST_F(ScriptedInputTest, VerticalAxisSmoothsOnRealTimeEvenWhilePaused) {
    // With the time scale at 0 game time stands still, so any movement of the axis must come from
    // unscaled time.
    Time::SetTimeScale(0.0f);
    ScriptedInput::PressKey(KeyCode::UpArrow);
    Step(10);
    // Ten frames at 0.05 each.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-5f);
    ScriptedInput::ReleaseKey(KeyCode::UpArrow);
    ScriptedInput::PressKey(KeyCode::DownArrow);
    Step();
    // Going from up to down drops the value from 0.5 straight to 0 in the first frame, and it
    // moves the other way only from the next.
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    Step();
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.05f, 1e-5f);
}

TEST_F(ScriptedInputTest, SmoothingRunsEveryFrameWhetherReadOrNot) {
    // Reads in Update and after the frame give one step per frame, never two.
    auto* values = &_axisSeen;
    auto* probe = GameObject::Create("Probe")->AddComponent<UpdateProbe>();
    // Reads twice per frame on purpose: if reading advanced the smoothing, the second value of
    // each pair would be larger.
    probe->onUpdate = [values] {
        values->push_back(Input::GetAxis("Horizontal"));
        values->push_back(Input::GetAxis("Horizontal"));
    };
    ScriptedInput::PressKey(KeyCode::RightArrow);
    Step(2);
    probe->SetEnabled(false); // nobody reads for three frames
    Step(3);
    // Five frames at 0.05 give 0.25, including the three in which nothing read the axis.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.25f, 1e-5f);
    // Two reads in each of two frames. It is an assertion that stops the test, because the
    // elements are indexed right below.
    ASSERT_EQ(_axisSeen.size(), 4u);
    EXPECT_NEAR(_axisSeen[0], 0.05f, 1e-6f);
    EXPECT_NEAR(_axisSeen[1], 0.05f, 1e-6f);
    EXPECT_NEAR(_axisSeen[3], 0.10f, 1e-6f);
}

TEST_F(ScriptedInputTest, SmallValuesReadZero) {
    // Tiny frame steps show the 0.001 dead zone: 3 * dt = 0.0005, then 0.0015.
    ScriptedInput::PressKey(KeyCode::RightArrow);
    engine->Step(1.0f / 6000.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // Reaching 0.0015 and not 0.001 shows that the first 0.0005 was kept: the dead zone hides a
    // small value from the reader without clearing it.
    engine->Step(1.0f / 3000.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0015f, 1e-6f);
}

TEST_F(ScriptedInputTest, ScriptedAxisValueIsReadAsIsAndTheStrongestSourceWins) {
    ScriptedInput::SetAxisRaw("Vertical", 0.4f);
    Step();
    // A scripted value skips the smoothing and is there in full after one frame.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.4f);
    ScriptedInput::PressKey(KeyCode::DownArrow);
    Step(4); // keys at -0.2: the scripted 0.4 is stronger
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.4f);
    // The raw reading takes the keys at full strength, so -1 already beats 0.4 while the smoothed
    // keys are still at -0.2.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
    Step(6); // keys at -0.5
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.5f, 1e-5f);
    ScriptedInput::ReleaseKey(KeyCode::DownArrow);
    // Without this the scripted 0.4 would win again once the keys had fallen below it in size.
    ScriptedInput::ClearAxisRaw("Vertical");
    // The keys need ten frames to come back from -0.5 to 0.
    Step(10);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(ScriptedInputTest, UnknownAxisLogsOnceAndReadsZero) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);
    // Two reads of the same unknown name, one smoothed and one raw, share a single error.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("\"Throttle\" is not set up", LogType::Error));
    ScriptedInput::SetAxisRaw("Throttle", 1.0f);
    Step();
    // The count is cumulative: setting an unknown axis adds one error of its own to the one from
    // reading.
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST_F(ScriptedInputTest, PointerDoublesAsTouchZero) {
    struct Row {
        const char* what;
        std::function<void()> before;
        bool down, held, up; // mouse button 0 this frame
        int touches;
        TouchPhase phase; // touch 0, when there is one
        // The delta is measured from the position at the end of the previous frame, so several
        // moves in one frame add up to one: (130,160) to (150,150) gives (20,-10).
        Vector2 position, delta;
    };
    // One continuous gesture; each row starts from the state the previous one left. The release
    // also moves the pointer, yet its phase is Ended and the movement shows only in the delta.
    const std::vector<Row> rows = {
        {"press",
         [] {
             ScriptedInput::PointerDown({100, 200});
         },
         true,
         true,
         false,
         1,
         TouchPhase::Began,
         {100, 200},
         {0, 0}},
        {"hold", nullptr, false, true, false, 1, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {"drag",
         [] {
             ScriptedInput::PointerMove({130, 160});
         },
         false,
         true,
         false,
         1,
         TouchPhase::Moved,
         {130, 160},
         {30, -40}},
        {"drag twice in a frame",
         [] {
             ScriptedInput::PointerMove({140, 160});
             ScriptedInput::PointerMove({150, 150});
         },
         false,
         true,
         false,
         1,
         TouchPhase::Moved,
         {150, 150},
         {20, -10}},
        {"still", nullptr, false, true, false, 1, TouchPhase::Stationary, {150, 150}, {0, 0}},
        {"release",
         [] {
             ScriptedInput::PointerUp({155, 150});
         },
         false,
         false,
         true,
         1,
         TouchPhase::Ended,
         {155, 150},
         {5, 0}},
        {"gone", nullptr, false, false, false, 0, TouchPhase::Ended, {}, {}},
    };
    for (const auto& r : rows) {
        if (r.before) r.before();
        Step();
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Input::GetMouseButtonDown(0), r.down);
        EXPECT_EQ(Input::GetMouseButton(0), r.held);
        EXPECT_EQ(Input::GetKey(KeyCode::Mouse0), r.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), r.up);
        ASSERT_EQ(Input::touchCount(), r.touches);
        // With no touch there is nothing to read, and the phase and position in that row are mere
        // fillers.
        if (r.touches == 0) continue;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, r.phase);
        EXPECT_EQ(t.position, r.position);
        EXPECT_EQ(t.deltaPosition, r.delta);
        EXPECT_EQ(Vector2(Input::mousePosition()), r.position);
    }
}

// The mouse button shows both edges in frame 1, but a touch has only one phase per frame. It
// therefore begins in frame 1, ends in frame 2 and is gone in frame 3.
TEST_F(ScriptedInputTest, TapWithinOneFrameBeginsThenEnds) {
    auto* presses = RecordFrames([] { return Input::GetMouseButtonDown(0); });
    auto* began =
        RecordFrames([] { return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began; });
    ScriptedInput::PointerDown({10, 10});
    ScriptedInput::PointerUp({10, 10});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(*presses, std::vector<int>{1});
    EXPECT_EQ(*began, std::vector<int>{1});
}

TEST_F(ScriptedInputTest, MouseAsTouchCanBeSwitchedOff) {
    ScriptedInput::PointerDown({50, 60});
    Step(2);
    ASSERT_EQ(Input::touchCount(), 1);
    // Takes effect at once, before any Step: the touch reads Canceled, is removed by the next
    // frame, and the mouse button stays held.
    Input::SetMouseAsTouch(false); // while held: the touch is taken away
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Releasing first ends the hold, so the press that follows in the same frame is a new down
    // edge, now without a touch.
    ScriptedInput::PointerUp({50, 60});
    ScriptedInput::PointerDown({70, 80});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ScriptedInputTest, FingersKeepTheirIdsInTheOrderTheyBegan) {
    // GetTouch takes a position in the order of beginning, not a finger id. Finger 1 came first
    // and so is at index 0.
    ScriptedInput::TouchDown(1, {300, 300});
    ScriptedInput::PointerDown({20, 20});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0); // the mouse takes the lowest free id
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(20, 20));

    LogCapture log;
    // The mouse's touch already owns id 0, so this is dropped with a warning; that touch stays
    // Stationary and does not jump to (1,1).
    ScriptedInput::TouchDown(0, {1, 1}); // id in use
    ScriptedInput::TouchUp(1, {310, 300});
    Step();
    EXPECT_TRUE(log.Contains("touch 0 is already down", LogType::Warning));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    // The ended touch leaves the list a frame later, and the remaining one moves down from index 1
    // to index 0.
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

    LogCapture errors;
    // An index past the end gives a touch with finger id -1 and logs an error.
    Touch none = Input::GetTouch(3);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_TRUE(errors.Contains("index 3 is out of range", LogType::Error));
}

TEST_F(ScriptedInputTest, ResetInputAxesReleasesEverything) {
    ScriptedInput::PressKey(KeyCode::RightArrow);
    ScriptedInput::PointerDown({5, 5});
    Step(5);
    ASSERT_GT(Input::GetAxis("Horizontal"), 0.2f);
    // Works immediately, so the checks below come before the next Step. Keys and buttons report an
    // up edge, the touch is Canceled and not Ended, and the axis drops to 0 without its usual
    // glide.
    Input::ResetInputAxes();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(ScriptedInputTest, ScriptRunsStepsByFrameAndTime) {
    auto* downs = RecordFrames([] { return Input::GetKeyDown(KeyCode::RightArrow); });
    auto* ups = RecordFrames([] { return Input::GetKeyUp(KeyCode::RightArrow); });
    auto* taps = RecordFrames([] { return Input::GetMouseButtonDown(0); });
    int calledAt = -1;
    // Script frames count from 0 while Time::frameCount starts at 1 here, so AtFrame(0) shows up
    // in frame 1 and AtFrame(40) in frame 41. The callback adds 1 because it runs before the
    // counter moves on to its frame.
    ScriptedInput::RunScript({
        InputStep::AtFrame(0, InputAction::PressKey(KeyCode::RightArrow)),
        // 0.5 s: the frame that starts at 0.5 s is frame 31 of 1/60 s frames.
        InputStep::AtTime(0.5f, InputAction::ReleaseKey(KeyCode::RightArrow)),
        InputStep::AtTime(0.5f, InputAction::PointerDown({1, 2})),
        InputStep::AtFrame(40, InputAction::PointerUp({1, 2})),
        InputStep::AtFrame(40, InputAction::Call([&] { calledAt = Time::frameCount() + 1; })),
    });
    Step(30);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-5f);
    // Of the five steps only the first has run after 30 frames; the two timed ones come in the
    // very next frame.
    EXPECT_EQ(ScriptedInput::stepsLeft(), 4);
    EXPECT_FALSE(ScriptedInput::scriptDone());
    Step(20);
    EXPECT_TRUE(ScriptedInput::scriptDone());
    EXPECT_EQ(*downs, std::vector<int>{1});
    EXPECT_EQ(*ups, std::vector<int>{31});
    EXPECT_EQ(*taps, std::vector<int>{31});
    EXPECT_EQ(calledAt, 41);
}

TEST_F(ScriptedInputTest, ScriptReplacedByOneOfItsStepsStopsTheOldOne) {
    ScriptedInput::RunScript({
        InputStep::AtFrame(0, InputAction::Call([] {
                               // Replaces the script while one of its steps is running. The old
                               // script's press of A is due in the same frame and must be dropped.
                               // This happens in frame 1, so the new script's frame 0 is frame 2
                               // and B goes down in frame 3.
                               ScriptedInput::RunScript(
                                   {InputStep::AtFrame(1, InputAction::PressKey(KeyCode::B))});
                           })),
        InputStep::AtFrame(0, InputAction::PressKey(KeyCode::A)),
    });
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::B)); // new script's frame 1 is the frame after next
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

// Neither the state already applied nor input still waiting in the queue may carry over a restart,
// or one test could disturb the next.
TEST_F(ScriptedInputTest, ANewEngineStartsWithNothingHeld) {
    ScriptedInput::PressKey(KeyCode::Space);
    ScriptedInput::PointerDown({1, 1});
    Step();
    ScriptedInput::PressKey(KeyCode::Q); // queued but never applied
    Restart();
    Step();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ScriptedInputTest, KeyNamesRoundTrip) {
    // Takes a key of several kinds (letter, digit, arrow, function key, punctuation, mouse
    // button), because their names differ in form. Parsing returns an optional, which is empty for
    // an unknown name.
    for (KeyCode k : {KeyCode::Space, KeyCode::Alpha7, KeyCode::LeftArrow, KeyCode::F11, KeyCode::BackQuote,
                      KeyCode::Mouse2, KeyCode::Z})
        EXPECT_EQ(ParseKeyCode(KeyCodeName(k)), k) << KeyCodeName(k);
    EXPECT_EQ(ParseKeyCode("Spacebar"), std::nullopt);
}

} // namespace
