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
    /// Where an unreadable save file is kept aside (an earlier one is never replaced: the next
    /// free name of SavedGame.json.corrupt, .corrupt.2, .corrupt.3, ... is taken).
    static constexpr const char* kCorruptFileName = "SavedGame.json.corrupt";
    static constexpr const char* kCorruptSuffix = ".corrupt";
    /// Where a save whose values do not match its hash is kept aside (numbered the same way).
    static constexpr const char* kTamperedSuffix = ".tampered";

    /// Stamps the live record's hash and writes the file. False (logged) when the write
    /// failed; the previous file is then still in place. In a run without a data folder the
    /// record is stamped and nothing is written. While a bad save that could not be kept aside
    /// is in place, each call tries to move it aside first and writes nothing until it can.
    static bool SaveProgress();
    /// The canonical text: a copy of the live record (hash empty) as pretty-printed JSON.
    static std::string SaveObjectAsJSON();
    /// Reads the file over the live record and verifies its hash. A missing file is a first
    /// start; a mismatch resets to the defaults; either way the file is then written afresh.
    /// A file that is not valid JSON is kept aside as SavedGame.json.corrupt first, and one
    /// that fails the hash check as SavedGame.json.tampered (each with a warning).
    static void LoadProgress();
    /// Lowercase hex SHA-256 of the UTF-8 bytes of SaveContent (64 characters).
    static std::string HashGenerator(std::string_view SaveContent);
    /// Deletes the save file if it exists.
    static void DeleteProgress();
    /// The full path of the save file; "" in a run without a data folder.
    static std::string GetSavePath();
};
