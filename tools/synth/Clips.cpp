/*
 * Keeps the fixed table that ties each clip name to its render function and loop flag. Callers
 * either walk the whole table or look up one entry by exact name, and nothing is rendered until
 * they call that entry's function pointer.
 */
#include "tools/synth/Clips.h"

#include <array>

namespace synth {

namespace {

const std::array<ClipRecipe, 15> kClips{{
    {"EngineLoop", true, RenderEngineLoop},
    {"TyreScreech", true, RenderTyreScreech},
    {"ButtonClick", false, RenderButtonClick},
    {"Coin", false, RenderCoin},
    {"LevelComplete", false, RenderLevelComplete},
    {"LevelFail", false, RenderLevelFail},
    {"NewItem", false, RenderNewItem},
    {"Confetti", false, RenderConfetti},
    {"BackgroundMusic", true, RenderBackgroundMusic},
    {"FireCrackle", true, RenderFireCrackle},
    {"WaterJet", true, RenderWaterJet},
    {"TrainHorn", false, RenderTrainHorn},
    {"Horn", false, RenderHorn},
    {"CraneMotor", true, RenderCraneMotor},
    {"TrainBell", false, RenderTrainBell},
}};

} // namespace

std::span<const ClipRecipe> AllClips() {
    return kClips;
}

const ClipRecipe* FindClip(std::string_view name) {
    // The loop variable must stay a reference: the returned pointer then refers to the static
    // table and outlives this call.
    for (const ClipRecipe& clip : kClips)
        if (clip.name == name) return &clip;
    return nullptr;
}

} // namespace synth
