// SaveData: the game's whole persistent progress in one record: the three switches, the
// level position and level-number offset, the coin balance and the unlocked-vehicle count.
// One record serves the process, reached through SaveData::Instance(), which loads and
// verifies the save file on first access (SaveSystem). Code that changes a field calls
// SaveSystem::SaveProgress() to persist it. Main thread only.
#pragma once

#include <memory>
#include <string>

class SaveData final {
public:
    // The fields, in declaration order, are the keys of the save file, in the same order.

    /// Music switch.
    bool Music = true;
    /// Sound-effects switch.
    bool SFX = true;
    /// Vibration switch.
    bool Haptic = true;
    /// 0-based position, in the level sequence, of the level to play next.
    int Level = 0;
    /// Added to the position to form the level number shown to the player; grows by 20 each
    /// time the last position (19) is completed.
    int LevelCycle = 1;
    /// Coin balance (whole numbers in practice).
    float Coins = 0.0f;
    /// Number of vehicles unlocked so far (also the index of the next one to unlock).
    int CurrentVehicle = 0;
    /// Lowercase hex SHA-256 of the record's canonical text; empty when not stamped.
    std::string HashOfSaveData;

    /// A record with the defaults.
    SaveData() = default;
    /// Copies every value except the hash, which stays empty: a copy is never stamped.
    SaveData(const SaveData& data);
    /// As the copy constructor: the values without the hash.
    SaveData& operator=(const SaveData& data);

    /// The live record. The first access creates a record with the defaults, makes it the live
    /// one, and then loads the save file over it (SaveSystem::LoadProgress), which may reset
    /// it. The reference stays valid for the process: a reset replaces the values in place.
    static SaveData& Instance();
    /// The live record, or nullptr before the first access (inspection; never loads).
    static SaveData* Peek();

    /// A copy (without the hash) of the live record, whatever record it is called on.
    SaveData CreateSaveObject() const;
    /// Replaces the live record's values with the defaults, whatever record it is called on.
    void Reset();

    /// Forgets the live record, so that the next access loads the save file again. For a new
    /// run in the same process (an engine restart in tests and tools); the engine also
    /// arranges it when it shuts down.
    static void Unload();

private:
    static std::unique_ptr<SaveData>& Slot();
};
