// The list of clips the game plays and the recipe that renders each one. The build writes
// every clip to <build>/assets/resources/Audio/<name>.wav; the game loads "Audio/<name>".
#pragma once

#include "tools/synth/Dsp.h"

#include <span>
#include <string_view>

namespace synth {

struct ClipRecipe {
    /// File name without extension, exactly as the game asks for it.
    std::string_view name;
    /// True when the game plays the clip on a loop: it is rendered as one seamless period.
    bool loops;
    Buffer (*render)();
};

/// Every clip, in a fixed order.
std::span<const ClipRecipe> AllClips();

/// The recipe with that name, or nullptr.
const ClipRecipe* FindClip(std::string_view name);

// Recipes, grouped by file: LoopClips.cpp, EffectClips.cpp, MachineClips.cpp, MusicClip.cpp.
Buffer RenderEngineLoop();
Buffer RenderTyreScreech();
Buffer RenderFireCrackle();
Buffer RenderWaterJet();
Buffer RenderButtonClick();
Buffer RenderCoin();
Buffer RenderLevelComplete();
Buffer RenderLevelFail();
Buffer RenderNewItem();
Buffer RenderConfetti();
Buffer RenderTrainHorn();
Buffer RenderHorn();
Buffer RenderCraneMotor();
Buffer RenderTrainBell();
Buffer RenderBackgroundMusic();

} // namespace synth
