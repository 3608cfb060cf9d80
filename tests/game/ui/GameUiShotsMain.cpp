// game-ui-shots: opens the game scene in a window and brings up one of its screens for the
// window tests to photograph: the menu, gameplay after Play, the level-complete panel with its
// reward counted up and its multiplier bar, the level-fail panel, or the settings panel opened
// from the menu.
//
//   game-ui-shots --state complete --width 540 --height 960 --screenshot shot.png
//   game-ui-shots --state complete --level 2 ...   (with the vehicle unlock card)
#include "app/GameModules.h"
#include "core/save/SaveData.h"
#include "core/save/SaveSystem.h"
#include "game/events/EventsManager.h"
#include "game/onboarding/OnboardingManager.h"
#include "game/ui/UiManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string state = "menu", screenshot, assets = std::string(CC_SOURCE_DIR) + "/assets";
    int width = 540, height = 960, level = 0;
    CLI::App app{"Photographs one screen of the game UI"};
    app.add_option("--state", state, "menu, gameplay, complete, fail or settings")
        ->check(CLI::IsMember({"menu", "gameplay", "complete", "fail", "settings"}));
    app.add_option("--width", width)->check(CLI::Range(64, 8192));
    app.add_option("--height", height)->check(CLI::Range(64, 8192));
    app.add_option("--screenshot", screenshot)->required();
    app.add_option("--assets", assets);
    app.add_option("--level", level, "Saved position to play (2 unlocks a vehicle when complete)")
        ->check(CLI::Range(0, 1000));
    int hint = -1;
    app.add_option("--hint", hint, "Hint set to show over the chosen screen (the crane's are 3 and 4)")
        ->check(CLI::Range(0, 100));
    CLI11_PARSE(app, argc, argv);

    using namespace engine;
    const std::string data = std::filesystem::path(screenshot).parent_path().string() + "/game-ui-shots-data";
    std::filesystem::create_directories(data);
    cockpit::RegisterAllTypes();
    EngineConfig config;
    config.headless = false;
    config.dataDir = data;
    config.assetRoots = {assets, CC_BUILD_ASSETS};
    Engine engine(config);
    cockpit::ModuleOptions modules;
    modules.headless = false;
    modules.audio = false;
    modules.width = width;
    modules.height = height;
    modules.screenshotPath = screenshot;
    if (!cockpit::InstallModules(engine, modules)) {
        std::fprintf(stderr, "game-ui-shots: no window\n");
        return 1;
    }
    SaveData::Instance().Level = level;
    SaveData::Instance().CurrentVehicle = 0;
    SaveData::Instance().Coins = 1250;
    SaveSystem::SaveProgress();
    if (!SceneManager::LoadSceneNow(1)) return 1;

    const float dt = 1.0f / 60.0f;
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += dt)
            engine.Step(dt);
    };
    run(0.7f);
    UiManager* ui = UiManager::Instance();
    if (!ui) return 1;
    if (state == "settings") {
        // A real tap on the gear, which also hides the level's hints.
        GameObject* button = GameObject::Find("SettingsButton");
        if (!button) return 1;
        Vector3 p = button->transform()->position();
        ScriptedInput::PointerDown({p.x, p.y});
        run(0.1f);
        ScriptedInput::PointerUp({p.x, p.y});
        run(0.5f);
    } else if (state != "menu") {
        ui->playButton->Press();
        run(1.0f);
    }
    if (state == "complete") {
        EventsManager::RaiseOnLevelComplete();
        run(3.6f);
    } else if (state == "fail") {
        EventsManager::RaiseOnLevelFail();
        run(0.8f);
    }
    if (hint >= 0) {
        OnboardingManager* onboarding = OnboardingManager::Instance();
        if (!onboarding) return 1;
        // The joystick's hints point at it; it shows with the crane's controls.
        GameObject* canvas = GameObject::Find("Canvas");
        Transform* joystick = canvas ? canvas->transform()->Find("Joystick") : nullptr;
        if (joystick) joystick->gameObject()->SetActive(hint == 3);
        // A tap on the open road first, as a player's would, clears the level's own hints.
        ScriptedInput::PointerDown({float(width) * 0.5f, float(height) * 0.6f});
        run(0.1f);
        ScriptedInput::PointerUp({float(width) * 0.5f, float(height) * 0.6f});
        run(0.1f);
        onboarding->ActiveTutorial(hint);
        run(0.6f);
    }
    engine.Shutdown();
    return std::filesystem::exists(screenshot) ? 0 : 1;
}
