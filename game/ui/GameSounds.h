// The game's interface sounds by name ("ButtonClick", "LevelComplete", "LevelFail",
// "CoinCollect", "NewItem", "Confetti"), played once. In the game scene they go through its SoundManager,
// which honours the player's sound switch; a scene without one plays them on a 2D source of
// its own. A name without a clip is reported once and then ignored.
#pragma once

#include <string_view>

void PlayGameSound(std::string_view name);
