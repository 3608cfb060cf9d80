// The clips the game plays, as the tests expect the build to write them.
#pragma once

#include <array>
#include <string_view>

namespace cctest {

struct ExpectedClip {
    std::string_view name;
    bool loops;
    double minSeconds, maxSeconds;
};

inline constexpr std::array<ExpectedClip, 15> kExpectedClips{{
    {"EngineLoop", true, 0.8, 1.5}, // a hum the game pitches with engine speed
    {"TyreScreech", true, 0.8, 1.5},
    {"ButtonClick", false, 0.02, 0.15}, // short enough for fast taps
    {"Coin", false, 0.15, 0.8},
    {"LevelComplete", false, 1.0, 2.0},
    {"LevelFail", false, 1.0, 2.0},
    {"NewItem", false, 0.4, 1.5},
    {"Confetti", false, 0.5, 1.5},
    {"BackgroundMusic", true, 8.0, 16.0},
    {"FireCrackle", true, 0.8, 4.0},
    {"WaterJet", true, 0.8, 4.0},
    {"TrainHorn", false, 1.5, 2.5},
    {"Horn", false, 0.2, 1.0},
    {"CraneMotor", true, 0.8, 1.5},
    {"TrainBell", false, 1.0, 2.5},
}};

} // namespace cctest
