// The game's interface sounds by name ("ButtonClick", "LevelComplete", "LevelFail",
// "CoinCollect", "NewItem", "Confetti"), played once on a 2D source of the game scene. A name without a
// clip is reported once and then ignored.
#pragma once

#include <string_view>

void PlayGameSound(std::string_view name);
