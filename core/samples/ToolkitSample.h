// ToolkitSample: the driver of the toolkit's sample scene. Its buttons take characters from
// the object pool and give them back, swap two rooms behind a screen fade, add coins to the
// save data, and the toolkit settings panel switches music, sound and vibration. A status
// line shows the pool and the save as they change.
#pragma once

#include "engine/core/MonoBehaviour.h"

#include <vector>

namespace engine {
class Text;
}

class Character;

class ToolkitSample : public engine::MonoBehaviour {
public:
    /// The pool number the characters come from.
    int characterPool = 1;
    /// Metres from the origin, along x, over which characters are spread.
    float spreadMetres = 3.0f;
    /// Coins each AddCoins press adds.
    int coinsPerPress = 10;
    /// Swapped by FadeRooms (one is active at a time).
    engine::Ref<engine::GameObject> roomA, roomB;
    engine::Ref<engine::Text> statusText;

    /// Takes a character from the pool, places it and switches it on.
    void SpawnCharacter();
    /// Gives every character taken back to the pool.
    void ReturnCharacters();
    /// Swaps the rooms behind a fade.
    void FadeRooms();
    /// Adds coinsPerPress coins to the save and saves.
    void AddCoins();
    /// A short vibration (the game controller's rumble on the desktop).
    void Vibrate();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::vector<engine::Ref<engine::Component>> _taken;
    int _spawned = 0;
};
