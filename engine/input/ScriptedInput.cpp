/*
 * Plays input made by code into InputState. Public calls only store actions or steps in the
 * ScriptState of the current InputModule; RunFrame later applies the queue first and then the
 * script steps that are due, both through Apply. A generation counter tells RunFrame when an
 * action has replaced or stopped the script it is walking.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputState.h"

#include <string>

namespace engine {

namespace {

ScriptState& St() {
    return InputModule::Get().script;
}

int AxisOrError(const std::string& name) {
    int axis = InputState::AxisIndex(name);
    if (axis < 0)
        Debug::LogError("ScriptedInput: input axis \"" + name +
                        "\" is not set up (the axes are \"Horizontal\" and \"Vertical\")");
    return axis;
}

// The source is built from the finger id alone, so later moves and lifts with the same id find the
// touch that the press began.
TouchSource Finger(int fingerId) {
    return {kScriptedTouchDevice, fingerId};
}

} // namespace

void ScriptedInput::Queue(InputAction action) {
    St().queue.push_back(std::move(action));
}

// The start time is taken now, while frame counting begins at 0 with the next RunFrame that
// reaches the steps.
void ScriptedInput::RunScript(std::vector<InputStep> steps) {
    ScriptState& s = St();
    s.steps = std::move(steps);
    s.next = 0;
    s.started = true;
    s.frame = 0;
    s.startTime = Time::state().unscaledTime;
    s.generation++;
}

void ScriptedInput::StopScript() {
    ScriptState& s = St();
    s.steps.clear();
    s.next = 0;
    s.started = false;
    s.generation++;
}

// An empty script counts as done as soon as it starts; a stopped one does not, because StopScript
// clears started.
bool ScriptedInput::scriptDone() {
    return St().started && St().next >= St().steps.size();
}

int ScriptedInput::stepsLeft() {
    return static_cast<int>(St().steps.size() - St().next);
}

void ScriptedInput::Reset() {
    St() = ScriptState{};
}

void ScriptedInput::RunFrame() {
    ScriptState& s = St();
    // Actions queued while these run (by a Call) wait for the next frame.
    std::vector<InputAction> queued;
    // The swap also means the loop walks a vector that a Call cannot grow under it.
    queued.swap(s.queue);
    for (const auto& a : queued)
        Apply(a);

    if (!s.started) return;
    const int generation = s.generation;
    // The time at the start of this frame, relative to the script's start. The small slack
    // keeps a step at 0.5 s on the frame that starts at 0.5 s despite rounding of the sum.
    const double elapsed = Time::state().unscaledTime - s.startTime;
    while (s.next < s.steps.size()) {
        const InputStep& step = s.steps[s.next];
        // A step that is not due holds back those after it: with steps at frames 5 and 3, in that
        // order, both run on frame 5.
        bool due = step.frame >= 0 ? step.frame <= s.frame : step.time <= elapsed + 1e-6;
        if (!due) break;
        // The action is copied and next advanced before it runs, because a Call may start another
        // script, which replaces the steps and sets next to 0.
        InputAction action = step.action;
        s.next++;
        Apply(action);
        // Leaving here also skips the frame count below, so a script started by this step still
        // has its frame 0 ahead of it.
        if (s.generation != generation) return;
    }
    s.frame++;
}

void ScriptedInput::Apply(const InputAction& a) {
    InputState& in = InputState::Get();
    using K = InputAction::Kind;
    switch (a.kind) {
    case K::PressKey:
        in.SetKey(a.key, true);
        break;
    case K::ReleaseKey:
        in.SetKey(a.key, false);
        break;
    case K::SetAxis:
        if (int axis = AxisOrError(a.axis); axis >= 0) in.SetScriptedAxis(axis, a.value);
        break;
    case K::ClearAxis:
        if (int axis = AxisOrError(a.axis); axis >= 0) in.SetScriptedAxis(axis, std::nullopt);
        break;
    case K::PointerDown:
        // The position is set before the button so the press happens at the new point.
        in.SetMousePosition(a.position);
        in.SetMouseButton(0, true);
        break;
    case K::PointerMove:
        in.SetMousePosition(a.position);
        break;
    case K::PointerUp:
        in.SetMousePosition(a.position);
        in.SetMouseButton(0, false);
        break;
    case K::TouchDown:
        if (!in.BeginTouch(Finger(a.fingerId), a.position, a.fingerId))
            Debug::LogWarning("ScriptedInput: touch " + std::to_string(a.fingerId) +
                              " is already down; the press is ignored");
        break;
    case K::TouchMove:
        in.MoveTouch(Finger(a.fingerId), a.position);
        break;
    case K::TouchUp:
        in.EndTouch(Finger(a.fingerId), a.position);
        break;
    case K::TouchCancel:
        in.CancelTouch(Finger(a.fingerId));
        break;
    case K::Call:
        if (a.call) Engine::SafeCall("a scripted input call", a.call);
        break;
    }
}

} // namespace engine
