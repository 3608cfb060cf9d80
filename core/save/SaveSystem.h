// SaveSystem: the save file "SavedGame.json" in the persistent data folder. Every write is
// stamped with a SHA-256 hash of the record's canonical text, so a file edited by hand is
// detected on load, and the game then starts again from the defaults. Writes are atomic (a
// temporary file renamed over the old one), so a crash during a save keeps the last save.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

class SaveSystem {
public:
    /// The file name inside the persistent data folder.
    static constexpr const char* kFileName = "SavedGame.json";
    /// Where an unreadable save file is kept aside.
    static constexpr const char* kCorruptFileName = "SavedGame.json.corrupt";

    /// Stamps the live record's hash and writes the file. False (logged) when the write
    /// failed; the previous file is then still in place. In a run without a data folder the
    /// record is stamped and nothing is written.
    static bool SaveProgress();
    /// The canonical text: a copy of the live record (hash empty) as pretty-printed JSON.
    static std::string SaveObjectAsJSON();
    /// Reads the file over the live record and verifies its hash. A missing file is a first
    /// start; a mismatch resets to the defaults; either way the file is then written afresh.
    /// A file that is not valid JSON is kept aside as SavedGame.json.corrupt first.
    static void LoadProgress();
    /// Lowercase hex SHA-256 of the UTF-8 bytes of SaveContent (64 characters).
    static std::string HashGenerator(std::string_view SaveContent);
    /// Deletes the save file if it exists.
    static void DeleteProgress();
    /// The full path of the save file; "" in a run without a data folder.
    static std::string GetSavePath();
};
