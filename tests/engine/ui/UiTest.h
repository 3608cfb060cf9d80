// The headless UI fixture: core and UI types registered, scripted input and the UI system
// installed, a 540 × 960 screen; helpers to build canvases and elements in code and to
// press, move and release the scripted pointer.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineTest.h"

#include <string>

namespace uitest {

class UiTest : public testsupport::EngineTest {
protected:
    void RegisterTypes() override {
        engine::RegisterCoreTypes();
        engine::RegisterUiTypes();
    }
    void InstallSubsystems(engine::Engine& e) override {
        engine::Screen::SetSize(540, 960);
        engine::InstallInput(e, engine::InputBackend::Scripted);
        engine::InstallUi(e);
    }

    /// A root canvas scaled from the 1080 × 1920 reference (0.5 at 540 × 960).
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        go->AddComponent<engine::CanvasScaler>();
        return canvas;
    }

    /// A child element with a rectangle of size at anchoredPosition (centre anchors and pivot).
    engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent,
                                    engine::Vector2 position, engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    /// An image element (a raycast target) like MakeRect.
    engine::Image* MakeImage(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                             engine::Vector2 size) {
        auto* rt = MakeRect(name, parent, position, size);
        return rt->gameObject()->AddComponent<engine::Image>();
    }

    // The scripted pointer (the mouse, which is also touch 0); each call runs one frame.
    void Down(engine::Vector2 p) {
        engine::ScriptedInput::PointerDown(p);
        Step();
    }
    void Move(engine::Vector2 p) {
        engine::ScriptedInput::PointerMove(p);
        Step();
    }
    void Up(engine::Vector2 p) {
        engine::ScriptedInput::PointerUp(p);
        Step();
    }
    void Tap(engine::Vector2 p) {
        Down(p);
        Up(p);
    }
};

} // namespace uitest
